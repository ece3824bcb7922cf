#pragma once
// The timer service's timers by deadline: the bookkeeping without the waiting, used on one thread.
#include "platform/timers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace platform {

class TimerSchedule {
public:
    // The timer whose deadline comes first. Its arming tells it apart from a later timer under the same id.
    struct Next {
        uint32_t id;
        uint64_t arming;
        int64_t deadlineNs;
    };

    // periodNs is 0 for a one-shot. Returns the new timer's id, never 0.
    uint32_t add(int64_t deadlineNs, int64_t periodNs, TimerWork work);
    bool kill(uint32_t id);
    void clear();

    std::optional<Next> next() const;
    // Takes the timer `next` named for running its work at nowNs, or nothing when it was killed, armed anew or
    // taken for that deadline since. A one-shot leaves the schedule; a periodic timer keeps its absolute schedule, and its deadlines up to
    // nowNs fold into this one run, so a late run is never followed by a burst of more late ones.
    std::shared_ptr<const TimerWork> take(const Next& next, int64_t nowNs);

    // Deadlines folded into a late run so far.
    uint64_t folded() const { return folded_; }

    // Where the id counter goes on from: tests take it to its wrap, which a service reaches only after 2^32 timers.
    void continueIdsFrom(uint32_t id) { nextId_ = id; }

private:
    struct Timer {
        uint64_t arming; // unique for every add
        int64_t deadlineNs;
        int64_t periodNs;
        std::shared_ptr<const TimerWork> work;
    };

    uint32_t allocateId();

    std::map<uint32_t, Timer> timers_;
    std::set<std::tuple<int64_t, uint64_t, uint32_t>> queue_; // (deadline, arming, id): equal deadlines in arming order
    uint32_t nextId_ = 1;
    uint64_t nextArming_ = 1;
    uint64_t folded_ = 0;
};

} // namespace platform
