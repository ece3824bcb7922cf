#pragma once
// Nanoseconds on the system's monotonic clock, the time base of recordings on the real port.
#include <cstdint>
#include <ctime>

namespace platform {

inline int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace platform
