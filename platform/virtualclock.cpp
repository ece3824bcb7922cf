/*
 * Simulates multimedia timers, window timers and sleeping on one millisecond counter. Arming a
 * timer stores its due time; advance and runUntilIdle repeatedly call runNextDue, which picks the
 * earliest entry, moves the clock and runs its work. Both timer maps share one sequence counter,
 * so ties are settled across the two kinds.
 */
#include "platform/virtualclock.h"

#include <algorithm>
#include <limits>

namespace platform {

uint32_t VirtualClock::setEventFrom(TimerInstant from, uint32_t delayMs, uint32_t resolutionMs, TimerWork work,
                                    TimerKind kind)
{
    // An id of 0 means refused; real ids start at 1.
    uint32_t id = 0;
    const bool inRange = delayMs >= caps.periodMin && delayMs <= caps.periodMax;
    if (inRange && !(refuse && refuse(delayMs, kind))) {
        id = nextId_++;
        // The delay counts from the given instant, cut to whole milliseconds, not from now_: from
        // 2.7 ms with a delay of 5 is due at 7.
        events_[id] = Pending{from / kNsPerMs + delayMs, sequence_++, kind == TimerKind::Periodic ? delayMs : 0u,
                              std::move(work)};
    }
    if (calls_.size() < kRecordedCalls)
        calls_.push_back({now_, delayMs, resolutionMs, kind, id});
    return id;
}

bool VirtualClock::killEvent(uint32_t id)
{
    return events_.erase(id) > 0;
}

bool VirtualClock::getDevCaps(TimerCaps& result)
{
    result = capsAvailable ? caps : TimerCaps{};
    return capsAvailable;
}

void VirtualClock::setTimer(uint32_t id, uint32_t intervalMs, TimerWork work)
{
    const uint32_t interval = std::clamp(intervalMs, kWindowTimerMinimumMs, kWindowTimerMaximumMs);
    // Setting an id that is already in use replaces its work and restarts its interval.
    windowTimers_[id] = Window{now_ + interval, sequence_++, interval, std::move(work)};
}

void VirtualClock::killTimer(uint32_t id)
{
    windowTimers_.erase(id);
}

bool VirtualClock::isTimerSet(uint32_t id) const
{
    return windowTimers_.count(id) > 0;
}

uint32_t VirtualClock::windowTimerInterval(uint32_t id) const
{
    const auto it = windowTimers_.find(id);
    return it == windowTimers_.end() ? 0 : it->second.intervalMs;
}

bool VirtualClock::runNextDue(int64_t limitMs)
{
    // The earliest due time wins; among equal ones, the one armed first.
    int64_t bestDue = std::numeric_limits<int64_t>::max();
    uint64_t bestSequence = std::numeric_limits<uint64_t>::max();
    uint32_t bestId = 0;
    bool bestIsWindow = false;
    auto consider = [&](uint32_t id, int64_t due, uint64_t sequence, bool isWindow) {
        if (due < bestDue || (due == bestDue && sequence < bestSequence)) {
            bestDue = due;
            bestSequence = sequence;
            bestId = id;
            bestIsWindow = isWindow;
        }
    };
    for (const auto& [id, e] : events_)
        consider(id, e.dueMs, e.sequence, false);
    for (const auto& [id, w] : windowTimers_)
        consider(id, w.dueMs, w.sequence, true);
    if (bestDue > limitMs)
        return false;

    // After a sleep an event may be overdue; it then runs late and the clock never steps back.
    now_ = std::max(now_, bestDue);
    TimerWork work;
    if (bestIsWindow) {
        Window& w = windowTimers_[bestId];
        work = w.work;
        // The next message comes one interval after this one is taken.
        w.dueMs = now_ + w.intervalMs;
        w.sequence = sequence_++;
    } else {
        Pending& e = events_[bestId];
        work = e.work;
        if (e.periodMs == 0) {
            events_.erase(bestId);
        } else {
            // A periodic timer keeps its own schedule, however late this event ran. Deadlines that passed
            // while this event waited fold into it, as the real service coalesces them.
            do {
                // With period 10, due at 10 and run at 35, this steps through 20 and 30 and stops
                // at 40.
                e.dueMs += e.periodMs;
            } while (e.dueMs <= now_);
            e.sequence = sequence_++;
        }
    }
    // Runs last, on a copy, because the work may kill or re-arm its own timer, which would destroy
    // the stored function.
    work();
    return true;
}

void VirtualClock::advance(int64_t ms)
{
    const int64_t target = now_ + ms;
    while (runNextDue(target)) {
    }
    // Work that slept past the target leaves the clock at the later time.
    now_ = std::max(now_, target);
}

bool VirtualClock::runUntilIdle(int64_t limitMs)
{
    // A repeating timer keeps its map filled, so unless it is killed only the limit ends this
    // loop.
    while (!events_.empty() || !windowTimers_.empty()) {
        if (!runNextDue(limitMs)) {
            now_ = std::max(now_, limitMs);
            return false;
        }
    }
    return true;
}

} // namespace platform
