#pragma once
// lptrun's one run path: whatever runs (a script on the virtual or the driver's port, or the self-test), its
// port is watched by the trace printer and the VCD file, both on the run's clock. The runs differ only in the
// port, the clock and the loop that drives them.
#include "port/driver.h"
#include "tools/lptrun/options.h"
#include "tools/lptrun/runclock.h"
#include "tools/lptrun/vcdoutput.h"

#include <cstdint>
#include <functional>

// What a loop gets: the watched port, the clock it starts when the run starts, and the VCD file, which it flushes
// at least once a second. A loop that runs a script ends it at a stop signal (tools/lptrun/stopsignals.h).
struct Run {
    PortDriver& port;
    RunClock& clock;
    VcdOutput& vcd;
};

using RunLoop = std::function<int(Run& run)>;

// Drives the run with loop and returns its exit code, 128 + the signal's number after a stop signal, or
// kCannotStart when the VCD file cannot be written.
int runOn(PortDriver& port, std::function<int64_t()> nowNs, const RunnerOptions& options, const RunLoop& loop);
