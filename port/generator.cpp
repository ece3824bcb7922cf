#include "port/generator.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// A delay as the timer service takes it; a negative one is below its range and is refused like any other.
uint32_t timerDelay(int64_t ms)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<uint32_t>::max()));
}

// Two phases that add up beyond 32 bits stay beyond the service's range instead of wrapping into it.
int32_t periodOf(int32_t highMs, int32_t lowMs)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(highMs) + lowMs, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

Generator::Generator(PortOperations& port, platform::MultimediaTimers& timers, MainState& state,
                     std::function<void()> releaseButton)
    : port_(port), timers_(timers), state_(state), releaseButton_(std::move(releaseButton))
{
}

Generator::~Generator()
{
    stopGenerator();
}

uint32_t Generator::timerResolutionArg() const
{
    return static_cast<uint32_t>(state_.timerResolution) * 10;
}

void Generator::armToggle(platform::TimerInstant from)
{
    // The event learns its own id once the service has handed it out; it never runs before that.
    auto self = std::make_shared<uint32_t>(0);
    const uint32_t id = timers_.setEventFrom(
        from, timerDelay(state_.genHighMs), timerResolutionArg(), [this, self] { generatorToggle(*self); },
        platform::TimerKind::OneShot);
    // A one-shot the service refuses leaves this period without its toggle.
    if (id == 0)
        return;
    *self = id;
    genToggleTimer = id;
    pendingToggles_.insert(id);
}

void Generator::startGenerator()
{
    stopGenerator();
    state_.genPeriodMs = periodOf(state_.genHighMs, state_.genLowMs);
    const platform::TimerInstant pulseEnd = sendPulse(state_.genValue);
    // Both timers count from the end of that pulse, from one moment: arming the first must not delay the second.
    armToggle(pulseEnd);
    genPeriodTimer = timers_.setEventFrom(pulseEnd, timerDelay(state_.genPeriodMs), timerResolutionArg(),
                                          [this] { generatorTick(); }, platform::TimerKind::Periodic);
    if (genPeriodTimer == 0) {
        stopGenerator();
        if (releaseButton_)
            releaseButton_();
        return;
    }
    if (runningListener_)
        runningListener_();
}

void Generator::stopGenerator()
{
    const bool wasRunning = running();
    if (genPeriodTimer != 0) {
        timers_.killEvent(genPeriodTimer);
        genPeriodTimer = 0;
    }
    for (const uint32_t id : pendingToggles_)
        timers_.killEvent(id);
    pendingToggles_.clear();
    genToggleTimer = 0;
    if (wasRunning && runningListener_)
        runningListener_();
}

platform::TimerInstant Generator::sendPulse(uint8_t value)
{
    // The pulse is meant to end 50 ms after it began. Counting from that moment, not from when the wait came back,
    // keeps a slow write or a late wake-up out of every edge that follows.
    const platform::TimerInstant end = timers_.now() + int64_t(PortOperations::kSendPulseMs) * platform::kNsPerMs;
    port_.sendData(value);
    return end;
}

void Generator::generatorTick()
{
    armToggle(sendPulse(state_.genValue));
}

void Generator::generatorToggle(uint32_t id)
{
    pendingToggles_.erase(id);
    if (genToggleTimer == id)
        genToggleTimer = 0;
    port_.sendData(static_cast<uint8_t>(state_.genValue ^ state_.genToggleMask));
}
