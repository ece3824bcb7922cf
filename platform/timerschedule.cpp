/*
 * Keeps each timer twice: timers_ finds it by id, queue_ orders it by deadline. Both must change
 * together, and a queue entry is found again only by the exact deadline and arming stored in the
 * timer. A caller looks with next() and later hands the result to take(), which checks that it
 * still holds.
 */
#include "platform/timerschedule.h"

namespace platform {

uint32_t TimerSchedule::allocateId()
{
    // Ids count up and skip 0; after a wrap they also skip ids still in use.
    for (;;) {
        const uint32_t id = nextId_++;
        if (id != 0 && timers_.count(id) == 0)
            return id;
    }
}

uint32_t TimerSchedule::add(int64_t deadlineNs, int64_t periodNs, TimerWork work)
{
    const uint32_t id = allocateId();
    const uint64_t arming = nextArming_++;
    timers_.emplace(id, Timer{arming, deadlineNs, periodNs, std::make_shared<const TimerWork>(std::move(work))});
    queue_.emplace(deadlineNs, arming, id);
    return id;
}

bool TimerSchedule::kill(uint32_t id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return false;
    queue_.erase({it->second.deadlineNs, it->second.arming, id});
    timers_.erase(it);
    return true;
}

void TimerSchedule::clear()
{
    timers_.clear();
    queue_.clear();
}

std::optional<TimerSchedule::Next> TimerSchedule::next() const
{
    if (queue_.empty())
        return std::nullopt;
    const auto& [deadlineNs, arming, id] = *queue_.begin();
    return Next{id, arming, deadlineNs};
}

std::shared_ptr<const TimerWork> TimerSchedule::take(const Next& next, int64_t nowNs)
{
    const auto it = timers_.find(next.id);
    if (it == timers_.end() || it->second.arming != next.arming || it->second.deadlineNs != next.deadlineNs)
        return nullptr;
    Timer& timer = it->second;
    // Shared ownership keeps the work alive after its timer is erased, even by the work itself.
    std::shared_ptr<const TimerWork> work = timer.work;
    // Must come before the deadline moves, since the old deadline is part of the key.
    queue_.erase({timer.deadlineNs, timer.arming, next.id});
    if (timer.periodNs == 0) {
        timers_.erase(it);
        return work;
    }
    timer.deadlineNs += timer.periodNs;
    // With deadline 100, period 10 and nowNs 125 the deadline goes to 110, 120 and 130, and
    // folded_ grows by 2.
    while (timer.deadlineNs <= nowNs) {
        timer.deadlineNs += timer.periodNs;
        ++folded_;
    }
    queue_.emplace(timer.deadlineNs, timer.arming, next.id);
    return work;
}

} // namespace platform
