#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"

// A content pack of the size the real one will have, written into a fresh temporary directory
// (removed with the object): every sheet, action and pattern set of the common, menu and game
// sets, the three menu maps, and the maps the first stage plays (its own map with routes,
// placements and triggers, the background and the result map) with both object-type lists.
// Character and object sheets carry hundreds of frames with crash bitmaps over one or two
// 2048×2048 RGBA PNGs (interface and digit sheets fewer, on smaller ones) of drawn, outlined and
// shaded figures, panels and scenery, so the PNGs compress as sprite art does; fighters'
// actions carry dozens of motions; their pattern sets dozens of patterns with hundreds of links
// and attack, avoid and made routes; the stage map hundreds of areas and objects. The content is a
// function of a fixed seed: every run loads the same bytes.
class GeneratedPack {
public:
    GeneratedPack();
    ~GeneratedPack();
    GeneratedPack(const GeneratedPack&) = delete;
    GeneratedPack& operator=(const GeneratedPack&) = delete;

    // Writes every file; false with *error set on the first that cannot be made.
    bool Write(std::string* error);

    const std::string& Dir() const { return m_dir; }
    // What Write produced, for the reader of the benchmark output.
    int GetFileCount() const { return m_fileCount; }
    uint64_t GetByteCount() const { return m_byteCount; }

private:
    // style: what the frames show (figures, panels, glyphs or scenery).
    bool WriteSheet(const std::string& name, int textureCount, int textureSize, int frameCount,
                    int style, std::string* error);
    void MakeAction(const std::string& name);
    void MakePatternSet(const std::string& name, uint32_t code, const std::string& sheet,
                        const std::vector<std::string>& actions, int patternCount, bool routes);
    bool WriteMaps(std::string* error);
    bool WriteFile(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error);
    int FrameCountOf(const std::string& sheet) const;

    std::string m_dir;
    std::mt19937 m_random;
    std::map<std::string, FrameSheetDesc> m_sheets;
    std::map<std::string, ActionFileDesc> m_actions;
    std::map<std::string, PatternSetDesc> m_patternSets;
    int m_fileCount = 0;
    uint64_t m_byteCount = 0;
};
