#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/RecordingAudioPlayer.h"

namespace testing_support {

// A fresh temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// An engine without a window or sound device: textures know only their size, the audio player
// records what it was asked to play, saved files go to a temporary directory.
class TestEngine {
public:
    explicit TestEngine(engine::Size frameSize = {1280, 720},
                        const std::string& assetsDir = SIDESTRIKE_ASSETS_DIR);
    engine::Engine& Get() { return *m_engine; }
    engine::RecordingAudioPlayer& Audio() { return *m_audio; }
    const std::string& DataDir() const { return m_dataDir.Path(); }
    // Writes a file into the engine's assets directory (tests that build their own fixtures
    // give the engine a TempDir as its assets directory).
    void WriteAsset(const std::string& name, const std::vector<uint8_t>& bytes);

private:
    TempDir m_dataDir;
    engine::RecordingAudioPlayer* m_audio = nullptr;
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace testing_support
