/*
 * Puts the observers between the port and the loop, lets the loop drive the run, then turns its
 * result, a stop signal and the file's state into one exit code.
 */
#include "tools/lptrun/runpath.h"

#include "port/observeddriver.h"
#include "tools/lptrun/exitcodes.h"
#include "tools/lptrun/stopsignals.h"
#include "tools/lptrun/traceprinter.h"

#include <cstdio>

int runOn(PortDriver& port, std::function<int64_t()> nowNs, const RunnerOptions& options, const RunLoop& loop)
{
    RunClock clock(std::move(nowNs));
    ObservedDriver watched(port);
    TracePrinter trace(clock, stdout);
    if (options.trace)
        watched.addObserver(trace);
    VcdOutput vcd;
    if (!vcd.open(options.vcdFile, clock))
        return kCannotStart;
    if (PortObserver* file = vcd.observer())
        watched.addObserver(*file);

    catchStopSignals(kRunStopSignals);
    Run run{watched, clock, vcd};
    const int ended = loop(run);
    const int code = stopSignal() ? 128 + stopSignal() : ended;
    // finish() runs first, so the file is ended whatever the code is; its failure replaces only
    // kEnded.
    return vcd.finish() || code != kEnded ? code : kCannotStart;
}
