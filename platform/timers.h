#pragma once
// Timed work: multimedia-style timers, the main window's timers, and sleeping.
// Every piece of work runs on the user-interface thread.
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

using TimerWork = std::function<void()>;

enum class TimerKind { OneShot, Periodic };

struct TimerCaps {
    uint32_t periodMin = 0; // ms
    uint32_t periodMax = 0; // ms
};

// The shortest and longest delay the multimedia timer service accepts.
inline constexpr TimerCaps kTimerServiceCaps{1, 1000000};

// A moment on the timer service's own clock, in ns; only the distance between two of them means anything.
using TimerInstant = int64_t;
inline constexpr int64_t kNsPerMs = 1000000; // delays are in ms

class MultimediaTimers {
public:
    virtual ~MultimediaTimers() = default;
    // Returns the timer's id, or 0 when the delay is outside the service's range.
    uint32_t setEvent(uint32_t delayMs, uint32_t resolutionMs, TimerWork work, TimerKind kind)
    {
        return setEventFrom(now(), delayMs, resolutionMs, std::move(work), kind);
    }
    // As setEvent, with the delay counted from `from` instead of from the call: the first deadline is
    // from + delayMs, and a periodic timer keeps its schedule from there. Timers armed from one moment keep
    // their distance exactly, however long arming them takes.
    virtual uint32_t setEventFrom(TimerInstant from, uint32_t delayMs, uint32_t resolutionMs, TimerWork work,
                                  TimerKind kind) = 0;
    virtual TimerInstant now() const = 0;
    // Cancels the timer; work of it already on its way to the user-interface thread is dropped.
    virtual bool killEvent(uint32_t id) = 0;
    // False when the capabilities cannot be read; caps is then left cleared.
    virtual bool getDevCaps(TimerCaps& caps) = 0;
};

// Window timers clamp their interval into this range, as the desktop's do.
inline constexpr uint32_t kWindowTimerMinimumMs = 10;
inline constexpr uint32_t kWindowTimerMaximumMs = 0x7FFFFFFF;

class WindowTimers {
public:
    virtual ~WindowTimers() = default;
    // Setting an id that is set already replaces it.
    virtual void setTimer(uint32_t id, uint32_t intervalMs, TimerWork work) = 0;
    virtual void killTimer(uint32_t id) = 0;
    virtual bool isTimerSet(uint32_t id) const = 0;
};

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(uint32_t ms) = 0;
};

} // namespace platform
