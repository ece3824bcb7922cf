#pragma once
// What the interpreter and the timed run need from the owner of the run: the stop signal, the one way a run
// ends, the place a row's error is shown, and the row a timed step runs.
#include "exec/rowerror.h"

#include <cstdint>

class RunHost {
public:
    virtual ~RunHost() = default;
    // No run is going, or the run has ended.
    virtual bool stopPressed() const = 0;
    // Ends the run: cancels the generator's timers, the step timer and the monitor, and presses stop.
    virtual void endRun() = 0;
    // A row's cell did not convert.
    virtual void showRowError(const RowError& error) = 0;
    // A timed step is about to run the row at this index.
    virtual void rowStarting(int32_t) {}
};
