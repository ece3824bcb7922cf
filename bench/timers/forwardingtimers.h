#pragma once
// A timer service that passes every call on to another; a benchmark's probe overrides the calls it watches.
#include "platform/timers.h"

#include <utility>

namespace bench {

class ForwardingTimers : public platform::MultimediaTimers {
public:
    explicit ForwardingTimers(platform::MultimediaTimers& inner) : inner_(inner) {}

    uint32_t setEventFrom(platform::TimerInstant from, uint32_t delayMs, uint32_t resolutionMs,
                          platform::TimerWork work, platform::TimerKind kind) override
    {
        return inner_.setEventFrom(from, delayMs, resolutionMs, std::move(work), kind);
    }
    platform::TimerInstant now() const override { return inner_.now(); }
    bool killEvent(uint32_t id) override { return inner_.killEvent(id); }
    bool getDevCaps(platform::TimerCaps& caps) override { return inner_.getDevCaps(caps); }

private:
    platform::MultimediaTimers& inner_;
};

} // namespace bench
