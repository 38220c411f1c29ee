#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace testing_support {

// While it lives, no file of this process can grow past limit bytes: a write beyond it fails
// with EFBIG, as a full disk fails one. Works for any user, root included, where permissions
// would not stop a write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    struct sigaction m_savedAction {};
};

}  // namespace testing_support
