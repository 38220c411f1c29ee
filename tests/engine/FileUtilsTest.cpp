#include "engine/FileUtils.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using engine::FileUtils;
using testing_support::TempDir;
using Bytes = std::vector<uint8_t>;

// A version of a saved file that shows whether it was read whole: every byte is the version's
// number, and the length is fixed, so a torn, mixed or empty file never passes.
constexpr size_t kVersionSize = 124;

Bytes Version(uint8_t number) {
    return Bytes(kVersionSize, number);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsWholeVersion(const Bytes& bytes) {
    if (bytes.size() != kVersionSize) return false;
    for (const uint8_t b : bytes)
        if (b != bytes.front()) return false;
    return true;
}

// Saves versions of path until killed; each writer uses its own range of numbers.
[[noreturn]] void WriteForever(const std::string& path, uint8_t first, uint8_t count) {
    for (uint32_t i = 0;; ++i) {
        const Bytes v = Version(static_cast<uint8_t>(first + i % count));
        if (!FileUtils::WriteFileAtomically(path, v.data(), v.size())) _exit(3);
    }
}

pid_t Spawn(const std::string& path, uint8_t first, uint8_t count) {
    const pid_t pid = fork();
    if (pid == 0) WriteForever(path, first, count);
    return pid;
}

size_t TemporaryFilesIn(const std::string& dir) {
    size_t count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        count += FileUtils::IsTemporaryFileName(e.path().filename().string()) ? 1 : 0;
    return count;
}

// Two games saving the same file at once while a third reads it: every read sees one whole
// version (a shared temporary name let the second writer truncate the first's file before it
// was renamed into place).
TEST(FileUtilsSave, TwoWritersAndAReaderNeverSeeATornFile) {
    TempDir dir;
    const std::string path = dir.File("FS.fop");
    const Bytes first = Version(1);
    ASSERT_TRUE(FileUtils::WriteFileAtomically(path, first.data(), first.size()));
    const pid_t a = Spawn(path, 10, 100);
    const pid_t b = Spawn(path, 120, 100);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);

    int reads = 0;
    int torn = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        torn += IsWholeVersion(ReadBytes(path)) ? 0 : 1;
        ++reads;
    }
    for (const pid_t pid : {a, b}) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "a writer failed a save";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 100);
    EXPECT_TRUE(IsWholeVersion(ReadBytes(path)));
}

// A game killed at any moment of a save leaves the previous version or the new one, and the
// next game to lock the folder clears the temporary files such kills leave.
TEST(FileUtilsSave, AKillAtAnyMomentLeavesAWholeFile) {
    TempDir dir;
    const std::string path = dir.File("stgClr.fss");
    const Bytes first = Version(1);
    ASSERT_TRUE(FileUtils::WriteFileAtomically(path, first.data(), first.size()));
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int kills = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        const pid_t pid = Spawn(path, 2, 250);
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "a save failed";
        ASSERT_TRUE(IsWholeVersion(ReadBytes(path))) << "after kill " << kills;
        ++kills;
    }
    EXPECT_GT(kills, 20);

    FileUtils files("", dir.Path());
    ASSERT_TRUE(files.LockWritableDir());
    EXPECT_EQ(TemporaryFilesIn(dir.Path()), 0u);
    EXPECT_TRUE(IsWholeVersion(ReadBytes(path)));
}

// Each way a save can fail says which step failed and the system's reason, removes its
// temporary file and leaves the old file as it was.
TEST(FileUtilsSave, AFailedSaveSaysWhyAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("mRcd.fms");
    const Bytes old = Version(7);
    const Bytes next = Version(8);
    ASSERT_TRUE(FileUtils::WriteFileAtomically(path, old.data(), old.size()));
    std::string error;
    {
        const testing_support::FileSizeLimit full(40);
        EXPECT_FALSE(FileUtils::WriteFileAtomically(path, next.data(), next.size(), &error));
    }
    EXPECT_EQ(error, std::string("writing: ") + std::strerror(EFBIG));
    EXPECT_EQ(ReadBytes(path), old);

    // Something that is not a file under the name cannot be replaced.
    fs::create_directory(dir.File("taken"));
    fs::create_directory(dir.File("taken/inside"));
    EXPECT_FALSE(
        FileUtils::WriteFileAtomically(dir.File("taken"), next.data(), next.size(), &error));
    EXPECT_EQ(error.rfind("renaming it into place: ", 0), 0u) << error;

    EXPECT_FALSE(FileUtils::WriteFileAtomically(dir.File("no-such-dir/x"), next.data(), next.size(),
                                                &error));
    EXPECT_EQ(error, std::string("creating a temporary file beside it: ") + std::strerror(ENOENT));
    EXPECT_EQ(TemporaryFilesIn(dir.Path()), 0u);
}

// The lock allows one game per folder; the next one may save once the first has gone.
TEST(FileUtilsLock, ASecondGameOnTheFolderHasSavingOff) {
    TempDir dir;
    {
        FileUtils first("", dir.Path());
        ASSERT_TRUE(first.LockWritableDir());
        const FileUtils copy = first;  // copies share the lock
        FileUtils second("", dir.Path());
        EXPECT_FALSE(second.LockWritableDir());
        EXPECT_EQ(second.GetSavingOffReason(),
                  "another game holds " + dir.File(FileUtils::kLockFileName));
        EXPECT_TRUE(first.IsSavingOn());
    }
    FileUtils later("", dir.Path());
    EXPECT_TRUE(later.LockWritableDir());
}

TEST(FileUtilsLock, ADataPathThatIsAFileHasSavingOff) {
    TempDir dir;
    std::ofstream(dir.File("plain")) << "x";
    FileUtils files("", dir.File("plain"));
    EXPECT_FALSE(files.IsWritablePathReady());
    EXPECT_EQ(files.GetSavingOffReason(), dir.File("plain") + " is not a folder");
    EXPECT_FALSE(files.LockWritableDir());
}

// A read-only folder is found by a real write, not by its permission bits. Root writes
// through them, so the check runs in a child that has given up root.
TEST(FileUtilsLock, AReadOnlyFolderHasSavingOff) {
    TempDir dir;
    const std::string data = dir.File("data");
    fs::create_directory(data);
    fs::permissions(dir.Path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                              fs::perms::others_exec | fs::perms::group_read |
                              fs::perms::others_read);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        FileUtils files("", data);
        if (files.IsSavingOn()) _exit(11);
        if (files.GetSavingOffReason() !=
            data + " cannot be written (" + std::strerror(EACCES) + ")")
            _exit(12);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot leave root, 11: saving on, 12: reason";
}

}  // namespace
