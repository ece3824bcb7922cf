#pragma once
// The timed run: each event of the one-shot step timer runs one row and arms the next with the row's delay.
#include "exec/interpreter.h"
#include "exec/rows.h"
#include "exec/runhost.h"
#include "platform/timers.h"
#include "port/state.h"

#include <cstdint>

class TimedRun {
public:
    TimedRun(Interpreter& interpreter, ScriptRows& rows, MainState& state, platform::MultimediaTimers& timers,
             RunHost& host);
    ~TimedRun();
    TimedRun(const TimedRun&) = delete;
    TimedRun& operator=(const TimedRun&) = delete;

    // Takes the table's row count for the run; false when there is no row to run.
    bool takeRowCount();
    // Starts at the first row: cancels a pending step and arms the first one timerResolution ms from now.
    // A start while a run goes begins it afresh, still with one step pending.
    void start();
    // The work of one step timer event.
    void timedStep();
    // Drops the pending step, if any; for the stop handler.
    void cancelStep();

    // The pending one-shot's id, 0 when none. A refused arm leaves it 0 and the run without a next step.
    uint32_t stepTimer = 0;

private:
    void arm(int32_t delayMs);

    Interpreter& interpreter_;
    ScriptRows& rows_;
    MainState& state_;
    platform::MultimediaTimers& timers_;
    RunHost& host_;
};
