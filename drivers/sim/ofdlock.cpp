/*
 * Takes and drops one-byte locks without blocking in the kernel; lockByteWithin adds the waiting
 * by repeating tryLockByte between naps.
 */
#include "drivers/sim/ofdlock.h"

#include "platform/timers.h"

#include <algorithm>
#include <cerrno>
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

bool lockByteWithin(int fd, off_t byte, LockKind kind, int waitMs, const SimClock& clock)
{
    const int64_t deadline = clock.now() + int64_t(waitMs) * platform::kNsPerMs;
    // Short naps first: another user's access takes microseconds.
    int64_t napNs = 10'000;
    while (!tryLockByte(fd, byte, kind)) {
        // These two errors mean that another holder has the byte; a different one, such as for a
        // bad descriptor, ends the wait at once. A waitMs of 0 gives one try.
        if ((errno != EAGAIN && errno != EACCES) || clock.now() >= deadline)
            return false;
        clock.nap(napNs);
        // Naps run 10, 20, 40 and so on up to 640 µs, then stay at 1 ms.
        napNs = std::min<int64_t>(napNs * 2, platform::kNsPerMs);
    }
    return true;
}

void unlockByte(int fd, off_t byte)
{
    setLock(fd, byte, F_UNLCK);
}

} // namespace inpout
