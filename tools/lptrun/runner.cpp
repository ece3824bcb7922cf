/*
 * Forwards a script's run to the session and passes the run's end on to the callback, if one is
 * set.
 */
#include "tools/lptrun/runner.h"

ScriptRunner::ScriptRunner(ScriptRows& rows, PortDriver& driver, platform::MultimediaTimers& timers,
                           platform::WindowTimers& windowTimers, platform::Sleeper& sleeper)
    : session_(driver, SessionTimers{timers, windowTimers, sleeper}, rows, lamps_, state_, *this)
{
}

void ScriptRunner::start()
{
    session_.startRun();
}

bool ScriptRunner::stalled() const
{
    // A step timer of 0 means that no next step is armed.
    return session_.running() && session_.timedRun().stepTimer == 0 && !session_.generator().running() &&
           !session_.monitor().running();
}

void ScriptRunner::runEnded()
{
    if (onEnd)
        onEnd();
}
