#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Packaged assets are read whole from the assets directory; the game writes its saved files into
// the writable directory with ordinary file functions.
class FileUtils {
public:
    FileUtils(std::string assetsDir, std::string writableDir);

    const std::string& GetAssetsDir() const { return m_assetsDir; }

    // The asset's bytes, or nothing when it cannot be read.
    std::optional<std::vector<uint8_t>> ReadAsset(const std::string& name) const;
    std::string GetAssetPath(const std::string& name) const;
    bool IsAssetPresent(const std::string& name) const;

    // The writable directory with a trailing '/'. Created (with its parents) on construction.
    const std::string& GetWritablePath() const { return m_writablePath; }
    bool IsWritablePathReady() const { return m_writableReady; }

    // $XDG_DATA_HOME/sidestrike, else $HOME/.local/share/sidestrike, else ./sidestrike-data.
    static std::string DefaultWritableDir();

    // Replaces path with bytes by writing a temporary file beside it and renaming it over the
    // old one, so a failure part-way never loses the previous content. Returns false on failure
    // and leaves any old file as it was.
    static bool WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size);

private:
    std::string m_assetsDir;
    std::string m_writablePath;
    bool m_writableReady = false;
};

}  // namespace engine
