/*
 * Lowers the process's file size limit and ignores SIGXFSZ for the object's lifetime, then puts
 * both back.
 */
#include "support/FileFaults.h"

#include <stdexcept>

namespace testing_support {

FileSizeLimit::FileSizeLimit(size_t limit) {
    // The signal would end the process; ignored, the write fails instead.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &m_savedAction);
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0) throw std::runtime_error("getrlimit failed");
    rlimit limited = m_saved;
    // The hard limit is left alone, so the destructor can raise the soft one again without
    // privileges.
    limited.rlim_cur = static_cast<rlim_t>(limit);
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    sigaction(SIGXFSZ, &m_savedAction, nullptr);
}

}  // namespace testing_support
