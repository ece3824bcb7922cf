#pragma once
// Locks on single bytes of a file that belong to an open file description: the kernel drops them when the
// description is closed, however its holder ends, and no content of the file can wedge them.
#include "drivers/sim/simclock.h"

#include <sys/types.h>

namespace inpout {

enum class LockKind { Shared, Exclusive };

// Takes or changes the lock on the byte at once; false when another description holds a conflicting one.
bool tryLockByte(int fd, off_t byte, LockKind kind);
// Tries again and again (the kernel's waiting lock cannot time out) until waitMs have passed.
bool lockByteWithin(int fd, off_t byte, LockKind kind, int waitMs, const SimClock& clock = {});
void unlockByte(int fd, off_t byte);

} // namespace inpout
