#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Packaged assets are read whole from the assets directory; the game writes its saved files into
// the writable directory, each replaced in one step.
class FileUtils {
public:
    // The name of the lock file one running game holds in its writable directory.
    static constexpr const char* kLockFileName = "sidestrike.lock";

    FileUtils(std::string assetsDir, std::string writableDir);

    const std::string& GetAssetsDir() const { return m_assetsDir; }

    // The asset's bytes, or nothing when it cannot be read.
    std::optional<std::vector<uint8_t>> ReadAsset(const std::string& name) const;
    std::string GetAssetPath(const std::string& name) const;
    bool IsAssetPresent(const std::string& name) const;

    // The writable directory with a trailing '/'. Created (with its parents) on construction.
    const std::string& GetWritablePath() const { return m_writablePath; }
    // Whether the writable directory exists as a directory (it may still refuse writes).
    bool IsWritablePathReady() const { return m_writableReady; }
    // Empty while saved files can be written; otherwise why they cannot ("… is not a folder",
    // "… cannot be written (Read-only file system)", "another game … holds …"). Checked on
    // construction by creating and removing a file there, and by LockWritableDir.
    const std::string& GetSavingOffReason() const { return m_savingOffReason; }
    bool IsSavingOn() const { return m_savingOffReason.empty(); }

    // Takes the lock that makes this process the only game saving into the writable directory
    // (an advisory lock on kLockFileName, held until the last copy of this object goes). When
    // another process holds it, saving is switched off with that as the reason. Once locked,
    // temporary files that a killed save left behind are removed. Returns IsSavingOn().
    bool LockWritableDir();

    // $XDG_DATA_HOME/sidestrike, else $HOME/.local/share/sidestrike, else ./sidestrike-data.
    static std::string DefaultWritableDir();

    // Replaces path with bytes: they go to a temporary file of a name no other save uses,
    // created exclusively beside the target, written, flushed and synced, then renamed over the
    // target, and the directory is synced. Any number of processes may save the same file at
    // once and a reader always sees one whole version; a failure or a kill part-way leaves the
    // previous file as it was. On failure returns false, removes the temporary file and, when
    // error is given, says what failed with the system's reason ("writing: No space left on
    // device").
    static bool WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size,
                                    std::string* error = nullptr);
    // Whether a directory entry's name is one of WriteFileAtomically's temporary files.
    static bool IsTemporaryFileName(const std::string& name);

private:
    std::string m_assetsDir;
    std::string m_writablePath;
    bool m_writableReady = false;
    std::string m_savingOffReason;
    std::shared_ptr<int> m_lockFile;  // the locked descriptor, closed with the last copy
};

}  // namespace engine
