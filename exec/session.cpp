/*
 * Wires the parts of a run together and handles its start, its end and single steps. The parts
 * call back through the host interfaces Session implements, and running_ is the stop signal they
 * read. Both ways of running a row share state_.currentRow.
 */
#include "exec/session.h"

Session::Session(PortDriver& driver, const SessionTimers& timers, ScriptRows& rows, LampSink& lamps, MainState& state,
                 SessionHost& host)
    : state_(state),
      rows_(rows),
      host_(host),
      driver_(driver),
      port_(driver_, lamps, timers.sleeper, state),
      generator_(port_, timers.timers, state, [this] { host_.generatorRefused(); }),
      monitor_(port_, timers.windowTimers, state, *this),
      interpreter_(rows, state, port_, generator_, monitor_, *this),
      timedRun_(interpreter_, rows, state, timers.timers, *this)
{
    platform::TimerCaps caps;
    timers.timers.getDevCaps(caps);
    state_.timerResolution = static_cast<int32_t>(caps.periodMin);
    deriveSendControl(state_);
    generator_.setRunningListener([this] { host_.activityChanged(); });
    monitor_.setRunningListener([this] { host_.activityChanged(); });
}

Session::~Session()
{
    // The owner is going away: stopping what runs is not shown.
    generator_.setRunningListener(nullptr);
    monitor_.setRunningListener(nullptr);
    cancelTimers();
}

bool Session::startRun()
{
    if (!timedRun_.takeRowCount()) {
        endRun();
        return false;
    }
    // Set before the first step is armed, because a step that finds stopPressed() true arms no
    // next one.
    running_ = true;
    timedRun_.start();
    return true;
}

void Session::cancelTimers()
{
    generator_.stopGenerator();
    timedRun_.cancelStep();
    monitor_.stopMonitor();
}

void Session::endRun()
{
    cancelTimers();
    // Cleared before the host is told, so running() is already false inside runEnded().
    running_ = false;
    host_.runEnded();
}

int32_t Session::singleStep(int32_t selectedRow)
{
    state_.currentRow = selectedRow;
    if (!interpreter_.executeRow(false))
        endRun();
    // With 3 rows, a currentRow of 3 returns 0. A row that also ended the run makes endRun() run
    // twice, so runEnded() can come twice.
    if (state_.currentRow >= rows_.rowCount() || state_.currentRow < 0) {
        state_.currentRow = 0;
        endRun();
    }
    return state_.currentRow;
}
