#include "tools/lptrun/runner.h"

ScriptRunner::ScriptRunner(ScriptRows& rows, PortDriver& driver, platform::MultimediaTimers& timers,
                           platform::WindowTimers& windowTimers, platform::Sleeper& sleeper)
    : port_(driver, lamps_, sleeper, state_),
      generator_(port_, timers, state_, {}),
      monitor_(port_, windowTimers, state_, *this),
      interpreter_(rows, state_, port_, generator_, monitor_, *this),
      run_(interpreter_, rows, state_, timers, *this)
{
    // As the window starts: the service's shortest period is the resolution, the send bytes come from the boxes.
    platform::TimerCaps caps;
    timers.getDevCaps(caps);
    state_.timerResolution = static_cast<int32_t>(caps.periodMin);
    deriveSendControl(state_);
}

void ScriptRunner::start()
{
    stopPressed_ = false;
    if (!run_.takeRowCount()) {
        ButStopClick();
        return;
    }
    run_.start();
}

bool ScriptRunner::stalled() const
{
    return !stopPressed_ && run_.stepTimer == 0 && !generator_.running() && !monitor_.running();
}

void ScriptRunner::ButStopClick()
{
    generator_.stopGenerator();
    run_.cancelStep();
    monitor_.stopMonitor();
    stopPressed_ = true;
    if (onEnd)
        onEnd();
}
