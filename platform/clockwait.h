#pragma once
// Reading the monotonic clock and waiting for a moment on it.
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace platform {

inline constexpr int64_t kNsPerSecond = 1000000000;

inline int64_t monotonicNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

inline timespec monotonicTimespec(int64_t ns)
{
    return {static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
}

inline void sleepUntilNs(int64_t deadlineNs)
{
    const timespec deadline = monotonicTimespec(deadlineNs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// Burns the processor until the deadline: for the last microseconds, where any sleep would wake too late.
inline void spinUntilNs(int64_t deadlineNs)
{
    while (monotonicNowNs() < deadlineNs) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

} // namespace platform
