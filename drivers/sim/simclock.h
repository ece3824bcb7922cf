#pragma once
// The simulated port's clock: the monotonic time, in ns (the trace's stamps, when to look at the file again,
// how long a lock has been waited for), and how it naps while it waits. Tests give a virtual one.
#include "platform/clockwait.h"

#include <cstdint>

namespace inpout {

inline void napFor(int64_t ns)
{
    platform::sleepUntilNs(platform::monotonicNowNs() + ns);
}

struct SimClock {
    int64_t (*now)() = platform::monotonicNowNs;
    void (*nap)(int64_t ns) = napFor;
};

} // namespace inpout
