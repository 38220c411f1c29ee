/*
 * Gives tests an engine with a temporary data directory, and writes asset files for it.
 */
#include "support/TestEngine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/PngHeaderTextureFactory.h"

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so the path is stored only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

TestEngine::TestEngine(engine::Size frameSize, const std::string& assetsDir) {
    auto audio = std::make_unique<engine::RecordingAudioPlayer>();
    // Taken before the move empties audio; the engine owns the player, so this pointer must not be
    // used after the engine is gone.
    m_audio = audio.get();
    m_engine = std::make_unique<engine::Engine>(
        frameSize, engine::FileUtils(assetsDir, m_dataDir.Path()),
        std::make_unique<engine::PngHeaderTextureFactory>(), std::move(audio));
}

}  // namespace testing_support

namespace testing_support {

void TestEngine::WriteAsset(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_engine->GetFileUtils().GetAssetPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testing_support
