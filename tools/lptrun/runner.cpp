#include "tools/lptrun/runner.h"

ScriptRunner::ScriptRunner(ScriptRows& rows, PortDriver& driver, platform::MultimediaTimers& timers,
                           platform::WindowTimers& windowTimers, platform::Sleeper& sleeper)
    : session_(driver, SessionTimers{timers, windowTimers, sleeper}, rows, lamps_, state_, *this)
{
}

void ScriptRunner::start()
{
    stopPressed_ = false;
    session_.startRun();
}

bool ScriptRunner::stalled() const
{
    return !stopPressed_ && session_.timedRun().stepTimer == 0 && !session_.generator().running() &&
           !session_.monitor().running();
}

void ScriptRunner::runEnded()
{
    stopPressed_ = true;
    if (onEnd)
        onEnd();
}
