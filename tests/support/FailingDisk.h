#pragma once
// A disk that takes no more: while one of these lives, no file of this process may grow past
// `limit` bytes (the writes fail with EFBIG, as on a full disk). Works for every user, root
// included, where a read-only folder would not.

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace kz_test {

class FailingDisk {
public:
    explicit FailingDisk(size_t limit = 16)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved_;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FailingDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    struct rlimit saved_;
    void (*previousHandler_)(int);
};

}  // namespace kz_test
