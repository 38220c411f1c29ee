// The fuzz targets' inputs replayed in the normal build: every input a fuzz run found and that
// was kept under tools/fuzz/regressions/, and the game path over each menu file damaged in the
// ways fuzzing starts from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "fuzz/GameFuzz.h"
#include "fuzz/ParsersFuzz.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Regressions(const char* target) {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(SIDESTRIKE_SOURCE_DIR) / "tools/fuzz/regressions" / target;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file() && e.path().filename() != "README") files.push_back(e.path());
    }
    return files;
}

class QuietLog {
public:
    QuietLog() { engine::Log::SetStderrEnabled(false); }
    ~QuietLog() { engine::Log::SetStderrEnabled(true); }
};

TEST(FuzzRegressions, ParsersSurviveEveryKeptInput) {
    const QuietLog quiet;
    fuzz::ParsersFuzz parsers;
    ASSERT_TRUE(parsers.Choose("", nullptr));
    parsers.SetInspectorStep(true);
    for (const fs::path& file : Regressions("parsers")) {
        SCOPED_TRACE(file.string());
        parsers.Run(ReadAll(file));
    }
}

// Each menu file whole, cut in half, cut to its first bytes, with a byte flipped in its middle
// and with bytes appended: the menu is built, run and left without a sanitizer report.
TEST(FuzzRegressions, TheGamePathSurvivesDamagedMenuFiles) {
    const QuietLog quiet;
    fuzz::GameFuzz game(SIDESTRIKE_ASSETS_DIR);
    ASSERT_TRUE(game.Ok());
    const fs::path pack = SIDESTRIKE_ASSETS_DIR;
    for (size_t i = 0; i < fuzz::GameFuzz::Files().size(); ++i) {
        const Bytes whole = ReadAll(pack / fuzz::GameFuzz::Files()[i]);
        SCOPED_TRACE(fuzz::GameFuzz::Files()[i]);
        Bytes flipped = whole;
        if (!flipped.empty()) flipped[flipped.size() / 2] ^= 0x80;
        Bytes longer = whole;
        longer.insert(longer.end(), {1, 2, 3, 4});
        for (const Bytes& bytes :
             {whole, Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
              Bytes(whole.begin(),
                    whole.begin() + static_cast<long>(std::min<size_t>(whole.size(), 9))),
              flipped, longer}) {
            game.Run(fuzz::GameFuzz::MakeInput(i, bytes));
        }
    }
    for (const fs::path& file : Regressions("game")) {
        SCOPED_TRACE(file.string());
        game.Run(ReadAll(file));
    }
}

// The seed corpus script lists the files in the target's order.
TEST(FuzzRegressions, TheSeedScriptKnowsTheGameFilesInOrder) {
    std::ifstream script(fs::path(SIDESTRIKE_SOURCE_DIR) / "tools/fuzz/make-seed-corpus");
    const std::string text((std::istreambuf_iterator<char>(script)),
                           std::istreambuf_iterator<char>());
    const size_t begin = text.find("game_files=(");
    ASSERT_NE(begin, std::string::npos);
    std::string listed;
    for (size_t i = text.find('\n', begin) + 1; text[i] != ')'; ++i)
        listed += text[i];
    std::string expected;
    for (const std::string& name : fuzz::GameFuzz::Files())
        expected += name + " ";
    std::string words;
    for (size_t i = 0; i < listed.size();) {
        while (i < listed.size() && std::isspace(static_cast<unsigned char>(listed[i])))
            ++i;
        size_t end = i;
        while (end < listed.size() && !std::isspace(static_cast<unsigned char>(listed[end])))
            ++end;
        if (end > i) words += listed.substr(i, end - i) + " ";
        i = end;
    }
    EXPECT_EQ(words, expected);
}

}  // namespace
