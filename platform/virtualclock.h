#pragma once
// A clock that moves only when told to, for exact timing tests and the headless runner.
#include "platform/timers.h"

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

class VirtualClock final : public MultimediaTimers, public WindowTimers, public Sleeper {
public:
    struct SetEventCall {
        int64_t atMs;
        uint32_t delayMs;
        uint32_t resolutionMs;
        TimerKind kind;
        uint32_t id; // 0 when refused
    };

    int64_t nowMs() const { return now_; }

    // Moves the clock by ms, running every event that falls due on the way in time order. Like the real
    // service, a periodic timer keeps its schedule, and deadlines that pass while its event waits (behind a
    // sleep, say) fold into that one late event.
    void advance(int64_t ms);
    // Runs events until none is pending or the clock would pass limitMs; returns false when the limit stopped it.
    bool runUntilIdle(int64_t limitMs);

    uint32_t setEventFrom(TimerInstant from, uint32_t delayMs, uint32_t resolutionMs, TimerWork work,
                          TimerKind kind) override;
    TimerInstant now() const override { return now_ * kNsPerMs; }
    bool killEvent(uint32_t id) override;
    bool getDevCaps(TimerCaps& caps) override;

    void setTimer(uint32_t id, uint32_t intervalMs, TimerWork work) override;
    void killTimer(uint32_t id) override;
    bool isTimerSet(uint32_t id) const override;

    void sleepMs(uint32_t ms) override { now_ += ms; }

    // Test settings.
    TimerCaps caps = kTimerServiceCaps;
    bool capsAvailable = true;
    // Extra refusals beyond the range check, e.g. to make one kind of timer fail.
    std::function<bool(uint32_t delayMs, TimerKind kind)> refuse;

    // The first kRecordedCalls calls of setEvent, for tests; a long run (lptrun --virtual) records no more.
    static constexpr size_t kRecordedCalls = 10000;
    const std::vector<SetEventCall>& setEventCalls() const { return calls_; }
    size_t pendingEventCount() const { return events_.size(); }
    uint32_t windowTimerInterval(uint32_t id) const;

private:
    struct Pending {
        int64_t dueMs;
        uint64_t sequence;
        uint32_t periodMs; // 0 for one-shots
        TimerWork work;
    };
    struct Window {
        int64_t dueMs;
        uint64_t sequence;
        uint32_t intervalMs;
        TimerWork work;
    };
    // Runs the earliest event due at or before limitMs; false when there is none.
    bool runNextDue(int64_t limitMs);

    int64_t now_ = 0;
    uint64_t sequence_ = 0;
    uint32_t nextId_ = 1;
    std::map<uint32_t, Pending> events_;
    std::map<uint32_t, Window> windowTimers_;
    std::vector<SetEventCall> calls_;
};

} // namespace platform
