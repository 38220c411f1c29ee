#include "support/TestEngine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/PngHeaderTextureFactory.h"

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

TestEngine::TestEngine(engine::Size frameSize, const std::string& assetsDir) {
    auto audio = std::make_unique<engine::RecordingAudioPlayer>();
    m_audio = audio.get();
    m_engine = std::make_unique<engine::Engine>(
        frameSize, engine::FileUtils(assetsDir, m_dataDir.Path()),
        std::make_unique<engine::PngHeaderTextureFactory>(), std::move(audio));
}

}  // namespace testing_support
