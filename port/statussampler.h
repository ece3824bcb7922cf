#pragma once
// "Опрос входов": reads the status register at a fixed period and hands each reading to one observer only, so
// that no state of the program sees it: the window's observer gives it to the recording and the status lamps.
#include "platform/timers.h"
#include "port/driver.h"
#include "port/portobserver.h"

#include <cstdint>

class StatusSampler {
public:
    static constexpr uint32_t kMinPeriodMs = 1;
    static constexpr uint32_t kMaxPeriodMs = 1000;
    static constexpr uint32_t kDefaultPeriodMs = 10;

    StatusSampler(PortDriver& driver, platform::MultimediaTimers& timers, PortObserver& observer);
    ~StatusSampler();
    StatusSampler(const StatusSampler&) = delete;
    StatusSampler& operator=(const StatusSampler&) = delete;

    // Starts (or restarts) sampling, the period clamped into 1..1000 ms; false when the timer service refused.
    bool start(uint32_t periodMs);
    void stop();
    bool running() const { return timer_ != 0; }

private:
    PortDriver& driver_;
    platform::MultimediaTimers& timers_;
    PortObserver& observer_;
    uint32_t timer_ = 0;
};
