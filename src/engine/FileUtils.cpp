#include "engine/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

FileUtils::FileUtils(std::string assetsDir, std::string writableDir)
    : m_assetsDir(std::move(assetsDir)) {
    if (writableDir.empty()) writableDir = DefaultWritableDir();
    std::error_code ec;
    fs::create_directories(writableDir, ec);
    m_writableReady = fs::is_directory(writableDir, ec);
    m_writablePath = writableDir;
    if (m_writablePath.back() != '/') m_writablePath += '/';
}

std::string FileUtils::GetAssetPath(const std::string& name) const {
    if (m_assetsDir.empty()) return name;
    return (fs::path(m_assetsDir) / name).string();
}

bool FileUtils::IsAssetPresent(const std::string& name) const {
    std::error_code ec;
    return fs::is_regular_file(GetAssetPath(name), ec);
}

std::optional<std::vector<uint8_t>> FileUtils::ReadAsset(const std::string& name) const {
    // One read of the whole file: byte-wise stream iteration costs ten times as much, and
    // loading a resource set reads tens of megabytes.
    std::ifstream in(GetAssetPath(name), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

std::string FileUtils::DefaultWritableDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (fs::path(xdg) / "sidestrike").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "sidestrike").string();
    }
    return "sidestrike-data";
}

bool FileUtils::WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size) {
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace engine
