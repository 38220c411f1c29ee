#include "engine/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporarySuffix = ".savetmp";

std::string Reason(int error) {
    return std::strerror(error);
}

// Sets *error to what failed with errno's text; always false.
bool Failed(std::string* error, const char* what) {
    const int code = errno;
    if (error) *error = std::string(what) + ": " + Reason(code);
    return false;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Creates a temporary file beside path that no other save, in this process or another, can be
// using: the name carries the process id and a per-process count, and O_EXCL refuses a name
// that exists all the same (one left by a killed process whose id came round again).
int CreateTemporaryFile(const fs::path& path, std::string* tempPath) {
    static std::atomic<uint64_t> counter{0};
    const fs::path dir = path.parent_path();
    const std::string base = path.filename().string();
    const auto pid = static_cast<unsigned long long>(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffff);
        const std::string name = "." + base + "." + std::to_string(pid) + "-" +
                                 std::to_string(counter.fetch_add(1)) + "-" +
                                 std::to_string(stamp) + kTemporarySuffix;
        *tempPath = (dir / name).string();
        const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable. Some file systems cannot sync a directory (EINVAL); the file
// is in place by then, so that is no failure of the save.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils::FileUtils(std::string assetsDir, std::string writableDir)
    : m_assetsDir(std::move(assetsDir)) {
    if (writableDir.empty()) writableDir = DefaultWritableDir();
    std::error_code ec;
    fs::create_directories(writableDir, ec);
    m_writableReady = fs::is_directory(writableDir, ec);
    m_writablePath = writableDir;
    if (m_writablePath.back() != '/') m_writablePath += '/';

    if (!m_writableReady) {
        m_savingOffReason = fs::exists(writableDir, ec)
                                ? writableDir + " is not a folder"
                                : writableDir + " cannot be created (" + ec.message() + ")";
        return;
    }
    // Permissions alone do not tell (a read-only mount, a root user): one real write does.
    std::string probe;
    const int fd = CreateTemporaryFile(fs::path(m_writablePath) / "probe", &probe);
    if (fd < 0) {
        m_savingOffReason = writableDir + " cannot be written (" + Reason(errno) + ")";
        return;
    }
    ::close(fd);
    ::unlink(probe.c_str());
}

bool FileUtils::LockWritableDir() {
    if (!IsSavingOn() || m_lockFile) return IsSavingOn();
    const std::string path = m_writablePath + kLockFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_savingOffReason = path + " cannot be opened (" + Reason(errno) + ")";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EWOULDBLOCK) {
            ::close(fd);
            m_savingOffReason = "another game holds " + path;
            return false;
        }
        // A file system without locks (some network mounts): saving goes on, as safe for one
        // game as ever, and each save still cannot tear another's.
        Log::Write("%s cannot be locked (%s); saving goes on without the lock", path.c_str(),
                   Reason(code).c_str());
    }
    m_lockFile = std::shared_ptr<int>(new int(fd), [](int* p) {
        ::close(*p);
        delete p;
    });

    // No other game saves here now, so any temporary file is one a killed save left.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_writablePath, ec)) {
        if (IsTemporaryFileName(entry.path().filename().string())) fs::remove(entry.path(), ec);
    }
    return true;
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

bool FileUtils::IsTemporaryFileName(const std::string& name) {
    const size_t suffix = std::strlen(kTemporarySuffix);
    return name.size() > suffix + 1 && name.front() == '.' &&
           name.compare(name.size() - suffix, suffix, kTemporarySuffix) == 0;
}

bool FileUtils::WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size,
                                    std::string* error) {
    const fs::path target(path);
    std::string temp;
    const int fd = CreateTemporaryFile(target, &temp);
    if (fd < 0) return Failed(error, "creating a temporary file beside it");
    bool ok = WriteAll(fd, bytes, size) || Failed(error, "writing");
    ok = ok && (::fsync(fd) == 0 || Failed(error, "syncing"));
    // A close that fails can mean the data never reached the disk (a network file system).
    ok = (::close(fd) == 0 || (ok && Failed(error, "closing"))) && ok;
    ok = ok &&
         (std::rename(temp.c_str(), path.c_str()) == 0 || Failed(error, "renaming it into place"));
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(target.parent_path());
    return true;
}

}  // namespace engine
