// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disk that is full after `bytes`: while it lives, no file of this process
// may grow beyond that size, and a write past it fails (EFBIG) as it would
// on a full disk (ENOSPC). Tests of outputs use it to fail writes without a
// full file system of their own.

#include <csignal>
#include <sys/resource.h>

namespace vk::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The signal would end the process instead of failing the write.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

} // namespace vk::testing
