#pragma once
// The square-wave generator: genValue for genHighMs, then genValue XOR genToggleMask, every period.
#include "platform/timers.h"
#include "port/portops.h"
#include "port/state.h"

#include <functional>
#include <set>

class Generator {
public:
    // releaseButton is called when a start fails, so the panel's button springs back.
    Generator(PortOperations& port, platform::MultimediaTimers& timers, MainState& state,
              std::function<void()> releaseButton);
    ~Generator();
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    void startGenerator();
    // After it returns no generator event runs, including one-shots armed by earlier ticks.
    void stopGenerator();
    bool running() const { return genPeriodTimer != 0; }
    // Called whenever running() changes, whoever started or stopped the generator.
    void setRunningListener(std::function<void()> listener) { runningListener_ = std::move(listener); }

    // Each phase's timers ask for ten times the service's resolution.
    uint32_t timerResolutionArg() const;

    uint32_t genPeriodTimer = 0;
    uint32_t genToggleTimer = 0;

private:
    void generatorTick();
    void generatorToggle(uint32_t id);
    // Sends value and returns the moment its pulse was meant to end.
    platform::TimerInstant sendPulse(uint8_t value);
    void armToggle(platform::TimerInstant from);

    PortOperations& port_;
    platform::MultimediaTimers& timers_;
    MainState& state_;
    std::function<void()> releaseButton_;
    std::function<void()> runningListener_;
    // Every one-shot not yet fired: a tick may arm one while an earlier one is still pending.
    std::set<uint32_t> pendingToggles_;
};
