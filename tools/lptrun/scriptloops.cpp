#include "tools/lptrun/scriptloops.h"

#include "tools/lptrun/complain.h"
#include "tools/lptrun/exitcodes.h"
#include "tools/lptrun/runner.h"
#include "tools/lptrun/scriptreport.h"
#include "tools/lptrun/stopsignals.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// What the run came to, once it is over or given up.
int outcome(const ScriptRunner& runner, bool limitReached, const RunnerOptions& options)
{
    if (runner.rowError()) {
        reportRowError(options.file, *runner.rowError());
        return kRowError;
    }
    if (runner.ended())
        return kEnded;
    if (limitReached) {
        complain(QStringLiteral("the run did not end within %1 ms").arg(*options.maxMs));
    } else {
        complain(QStringLiteral("the run stalled before row %1: the timer service refused to arm its next step "
                                "(the window would wait for the stop button)")
                     .arg(runner.currentRow() + 1));
    }
    return kDidNotEnd;
}

} // namespace

int runOnVirtualClock(Run& run, files::OpenedScript& script, platform::VirtualClock& clock, RecordingDriver& memoryPort,
                      const RunnerOptions& options)
{
    ScriptRunner runner(script, run.port, clock, clock, clock);
    run.clock.start();
    runner.start();
    // In slices, so that the in-memory port's own record of a long run can be dropped on the way.
    constexpr int64_t kSliceMs = 1000;
    bool limitReached = false;
    while (!runner.ended()) {
        const int64_t sliceEnd = clock.nowMs() + kSliceMs;
        const bool idle = clock.runUntilIdle(options.maxMs ? std::min(*options.maxMs, sliceEnd) : sliceEnd);
        memoryPort.trace.clear();
        run.vcd.flush(); // a second of the run's time is over in far less than a second
        if (stopSignal() && !runner.ended()) {
            runner.stop();
            break;
        }
        if (runner.ended() || idle)
            break; // idle and still running: stalled, nothing will ever happen again
        if (options.maxMs && clock.nowMs() >= *options.maxMs) {
            limitReached = true;
            break;
        }
    }
    return outcome(runner, limitReached, options);
}

int runOnRealTimers(Run& run, files::OpenedScript& script, platform::RealMultimediaTimers& timers,
                    const RunnerOptions& options)
{
    platform::QtWindowTimers windowTimers;
    platform::RealSleeper sleeper;
    ScriptRunner runner(script, run.port, timers, windowTimers, sleeper);

    QEventLoop loop;
    runner.onEnd = [&loop] { loop.quit(); };
    bool limitReached = false;
    QTimer limit;
    limit.setTimerType(Qt::PreciseTimer);
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        limitReached = true;
        loop.quit();
    });
    // A stalled run would otherwise wait for ever; a stop signal ends the run; the VCD file is flushed.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        run.vcd.flush();
        if (stopSignal() && !runner.ended())
            runner.stop();
        if (runner.stalled() || stopSignal())
            loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        run.clock.start();
        if (options.maxMs)
            limit.start(int(std::min<int64_t>(*options.maxMs, INT_MAX)));
        watch.start(100);
        runner.start();
    });
    loop.exec();

    const int code = outcome(runner, limitReached, options);
    if (!runner.ended())
        runner.stop(); // no timer of the run may outlive it
    return code;
}
