#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// The game's own loading and running path under a damaged file: an input replaces one file of
// the menu set (its sheets, actions, pattern sets, the main-menu map with its side files and
// "Menu.xoi") in a scratch copy of the built pack; then the main menu is built as the game
// builds it (the menu set, the menu map with its object types, the menu world placing the
// parade's characters and warming up), run and drawn for a few frames, and left again.
//
// Input: byte 0 picks the file (modulo the number of files, in the order of Files()), the rest
// is the file's content. The common set is loaded once and stays; the file is put back after
// each input, so inputs do not depend on one another.
class GameFuzz {
public:
    // Copies packDir (a built assets directory) into a scratch folder, without its manifest so
    // that damaged files reach the loaders rather than stop at the content check.
    explicit GameFuzz(const std::string& packDir);
    ~GameFuzz();
    GameFuzz(const GameFuzz&) = delete;
    GameFuzz& operator=(const GameFuzz&) = delete;

    // False when the pack could not be copied or its common set does not load.
    bool Ok() const;
    void Run(std::span<const uint8_t> input);

    static const std::vector<std::string>& Files();
    // The input that replaces file number index with bytes (for seed corpora and tests).
    static std::vector<uint8_t> MakeInput(size_t index, std::span<const uint8_t> bytes);

    // Frames run per input once the menu is up.
    static constexpr int kFrames = 12;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace fuzz
