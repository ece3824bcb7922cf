#pragma once
// The step timer built on Qt's own precise timers, to compare the timer service with.
#include "platform/timers.h"

#include <QObject>
#include <map>

class QtTimerService final : public platform::MultimediaTimers {
public:
    ~QtTimerService() override;

    // Qt's timers count whole milliseconds from now: a one-shot's delay is rounded up to them, and a periodic
    // timer starts from now.
    uint32_t setEventFrom(platform::TimerInstant from, uint32_t delayMs, uint32_t resolutionMs,
                          platform::TimerWork work, platform::TimerKind kind) override;
    platform::TimerInstant now() const override;
    bool killEvent(uint32_t id) override;
    bool getDevCaps(platform::TimerCaps& caps) override;

private:
    struct Entry {
        QObject* context; // its deletion cancels what Qt still holds for the timer
        platform::TimerWork work;
    };
    void fire(uint32_t id, platform::TimerKind kind);

    std::map<uint32_t, Entry> timers_;
    uint32_t nextId_ = 1;
};
