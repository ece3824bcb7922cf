#pragma once
// The state file reached with system calls under a lock for each access: the fallback where the SIGBUS guard is
// not in place, so that nothing maps the file. It writes only the register lanes it changes, so that the lanes
// mapped users change meanwhile stay as they set them. Its count of accesses is read and written back, so an
// access it records at the same moment as a mapped user may take the same slot: one of the two records is lost,
// or the slot holds parts of both. The registers never suffer from it.
#include "drivers/sim/portaccess.h"
#include "drivers/sim/simclock.h"
#include "drivers/sim/statefile.h"

#include <string>

namespace inpout {

class LockedAccess {
public:
    LockedAccess(int fd, std::string path, const SimClock& clock = {}) : fd_(fd), path_(std::move(path)), clock_(clock)
    {
    }

    // Damaged: the header or the registers are not what they must be; nothing was changed then.
    Outcome perform(const PortAccess& access, int64_t nowNs, SimState& state);
    Outcome readTrace(TraceView& view);
    Outcome clearTrace();
    void reopened(int fd) { fd_ = fd; }

private:
    class Lock;

    int fd_;
    std::string path_;
    SimClock clock_;
    bool toldBlocked_ = false;
    bool blocked_ = false; // the last access could not get the lock: the next one does not wait for it
};

} // namespace inpout
