#include "exec/timedrun.h"

TimedRun::TimedRun(Interpreter& interpreter, ScriptRows& rows, MainState& state, platform::MultimediaTimers& timers,
                   RunHost& host)
    : interpreter_(interpreter), rows_(rows), state_(state), timers_(timers), host_(host)
{
}

TimedRun::~TimedRun()
{
    cancelStep();
}

bool TimedRun::takeRowCount()
{
    state_.runRowCount = rows_.rowCount();
    return state_.runRowCount > 0;
}

void TimedRun::start()
{
    state_.currentRow = 0;
    cancelStep();
    arm(state_.timerResolution);
}

void TimedRun::timedStep()
{
    stepTimer = 0; // this one-shot has fired
    host_.rowStarting(state_.currentRow);
    const std::optional<int32_t> delay = interpreter_.executeRow(true);
    // The run is ended last of all, with nothing of this step left to do.
    if (!delay) {
        host_.endRun(); // the row ended the run
        return;
    }
    if (host_.stopPressed())
        return; // stopped otherwise while the row ran
    if (state_.currentRow >= state_.runRowCount) {
        host_.endRun(); // past the last row: a script needs no final STOP
        return;
    }
    arm(*delay);
}

void TimedRun::cancelStep()
{
    if (stepTimer != 0) {
        timers_.killEvent(stepTimer);
        stepTimer = 0;
    }
}

void TimedRun::arm(int32_t delayMs)
{
    // A delay the service cannot take (negative ones included) leaves the run going with nothing pending,
    // until the user stops it.
    if (delayMs < 0)
        return;
    stepTimer = timers_.setEvent(static_cast<uint32_t>(delayMs), static_cast<uint32_t>(state_.timerResolution),
                                 [this] { timedStep(); }, platform::TimerKind::OneShot);
}
