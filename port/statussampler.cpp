/*
 * Polls the status register on a periodic timer and passes the low byte of each reading to the
 * observer; a non-zero timer handle doubles as the running flag, so start() first stops whatever
 * still runs.
 */
#include "port/statussampler.h"

#include "port/registers.h"

#include <algorithm>

StatusSampler::StatusSampler(PortDriver& driver, platform::MultimediaTimers& timers, PortObserver& observer)
    : driver_(driver), timers_(timers), observer_(observer)
{
}

StatusSampler::~StatusSampler()
{
    // The timer callback captures this, so the timer must not outlive the object.
    stop();
}

bool StatusSampler::start(uint32_t periodMs)
{
    stop();
    const uint32_t period = std::clamp(periodMs, kMinPeriodMs, kMaxPeriodMs);
    timer_ = timers_.setEvent(
        period, 0,
        [this] { observer_.portAccessed(StatusPort, static_cast<uint8_t>(driver_.Inp32(StatusPort) & 0xFF), false); },
        platform::TimerKind::Periodic);
    return running();
}

void StatusSampler::stop()
{
    if (timer_ != 0)
        timers_.killEvent(timer_);
    timer_ = 0;
}
