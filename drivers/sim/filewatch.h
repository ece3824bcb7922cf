#pragma once
// Whether anything happened to an open file that could mean its path no longer names it or that it was cut
// short: removed, renamed, replaced, written or truncated by someone. Asking makes no system call while nothing
// happened (where the kernel offers io_uring; one otherwise), so that a port can look at its path only when there
// is a reason to.
#include "drivers/sim/readysignal.h"

#include <memory>

namespace inpout {

class FileWatch {
public:
    explicit FileWatch(int fd);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // True when something happened since the last time, or when the file cannot be watched.
    bool somethingHappened();

private:
    int watch_;
    std::unique_ptr<ReadySignal> ready_;
};

} // namespace inpout
