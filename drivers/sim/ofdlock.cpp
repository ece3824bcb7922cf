#include "drivers/sim/ofdlock.h"

#include "platform/clockwait.h"
#include "platform/timers.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>

namespace inpout {
namespace {

bool setLock(int fd, off_t byte, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

bool tryLockByte(int fd, off_t byte, LockKind kind)
{
    return setLock(fd, byte, kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK);
}

bool lockByteWithin(int fd, off_t byte, LockKind kind, int waitMs)
{
    const int64_t deadline = platform::monotonicNowNs() + int64_t(waitMs) * platform::kNsPerMs;
    // Short naps first: another user's access takes microseconds.
    long napUs = 10;
    while (!tryLockByte(fd, byte, kind)) {
        if ((errno != EAGAIN && errno != EACCES) || platform::monotonicNowNs() >= deadline)
            return false;
        const timespec nap {0, napUs * 1000};
        nanosleep(&nap, nullptr);
        napUs = std::min(napUs * 2, 1000L);
    }
    return true;
}

void unlockByte(int fd, off_t byte)
{
    setLock(fd, byte, F_UNLCK);
}

} // namespace inpout
