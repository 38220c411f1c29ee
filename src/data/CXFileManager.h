#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/SharedTypes.h"
#include "data/S_OPTION_USED_FS.h"

// The run's file manager: the player's options and the choice of what to play. The options live
// in "FS.fop" in the writable directory.
class CXFileManager {
public:
    // Takes the window size from the engine's view (after screen fitting) and the writable
    // directory from the engine's file utility.
    CXFileManager();
    CXFileManager(SIZE_WH winSize, std::string writableDir);
    CXFileManager(const CXFileManager&) = delete;
    CXFileManager& operator=(const CXFileManager&) = delete;

    // Reads the options; when the file does not exist, writes the defaults and yields what
    // SaveOption yields. A short or unreadable file yields 1 with the missing fields at their
    // defaults, and an unreadable one is left as it is. Yields 1 or 0.
    int LoadOption();
    // Replaces the file in one step, so a failed write keeps the previous one. Yields 1, or 0
    // (with a log line) when the file could not be written.
    int SaveOption();
    // The record itself; the play scene changes it in place. Never null.
    S_OPTION_USED_FS* GetOption() { return &m_option; }
    void SetSoundOption(bool on) { m_option.soundOn = on; }

    // 0 stage mode, 1 map mode.
    void SetPlayMode(int mode) { m_playMode = mode; }
    int GetPlayMode() const { return m_playMode; }
    // kMapIndexNext moves on to the next map; any other value replaces the index.
    void SetMapIndexToLoad(int index);
    int GetMapIndexToLoad() const { return m_mapIndexToLoad; }

    static constexpr int kMapIndexNext = 1000;

private:
    std::string GetOptionPath() const;
    void SetDefaultOption();
    void SetDefaultButtons();
    // Takes every field that lies wholly inside the first length bytes; the others keep what
    // the record holds.
    void ReadOptionBytes(const uint8_t* bytes, size_t length);

    S_OPTION_USED_FS m_option;
    int m_playMode = 0;
    int m_mapIndexToLoad = -1;
    SIZE_WH m_winSize;
    std::string m_writablePath;  // with a trailing '/', or empty for the working directory
};
