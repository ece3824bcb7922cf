// lptrun: runs a script file without the window, on the port driver or on a virtual clock and port.
#include "files/scriptfile.h"
#include "platform/errors.h"
#include "platform/realtime.h"
#include "platform/realtimers.h"
#include "platform/virtualclock.h"
#include "port/inpout.h"
#include "port/recordingdriver.h"
#include "tools/lptrun/options.h"
#include "tools/lptrun/runner.h"
#include "tools/lptrun/selftest.h"
#include "tools/lptrun/serve.h"
#include "tools/lptrun/tracingdriver.h"
#include "tools/lptrun/vcdoutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

enum ExitCode { kEnded = 0, kRowError = 1, kCannotStart = 2, kDidNotEnd = 3 };

void complain(const QString& message)
{
    std::fprintf(stderr, "lptrun: %s\n", qPrintable(message));
}

// What the run came to, once it is over or given up.
int outcome(const ScriptRunner& runner, bool limitReached, const RunnerOptions& options)
{
    if (runner.rowError()) {
        std::fprintf(stderr, "%s\n", qPrintable(*runner.rowError()));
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

int runVirtual(files::OpenedScript& script, const RunnerOptions& options)
{
    platform::VirtualClock clock;
    const auto nowMs = [&clock] { return clock.nowMs(); };
    RecordingDriver memoryPort(nowMs);
    if (options.rawStatus)
        memoryPort.rawStatus = *options.rawStatus;
    TracingDriver tracing(memoryPort, nowMs, stdout);
    PortDriver& driver = options.trace ? static_cast<PortDriver&>(tracing) : memoryPort;
    VcdOutput vcd;
    if (!vcd.open(options.vcdFile, [&clock] { return clock.now(); }))
        return kCannotStart;

    ScriptRunner runner(script, driver, clock, clock, clock);
    if (PortObserver* file = vcd.observer())
        runner.session().addObserver(*file);
    runner.start();
    // In slices, so that the in-memory port's own record of a long run can be dropped on the way.
    constexpr int64_t kSliceMs = 1000;
    bool limitReached = false;
    while (!runner.ended()) {
        const int64_t sliceEnd = clock.nowMs() + kSliceMs;
        const bool idle = clock.runUntilIdle(options.maxMs ? std::min(*options.maxMs, sliceEnd) : sliceEnd);
        memoryPort.trace.clear();
        if (runner.ended() || idle)
            break; // idle and still running: stalled, nothing will ever happen again
        if (options.maxMs && clock.nowMs() >= *options.maxMs) {
            limitReached = true;
            break;
        }
    }
    const int code = outcome(runner, limitReached, options);
    return vcd.finish() || code != kEnded ? code : kCannotStart;
}

// The driver library, or null once the reason is printed.
std::unique_ptr<InpoutLibrary> loadPortDriver()
{
    std::unique_ptr<InpoutLibrary> library;
    const InpoutLibrary::LoadResult loaded = InpoutLibrary::load(InpoutLibrary::kLibraryName, library);
    if (loaded != InpoutLibrary::LoadResult::Loaded)
        complain(loaded == InpoutLibrary::LoadResult::MissingEntry
                     ? QStringLiteral("Error for output/input function(s). This program will be terminated.")
                     : QStringLiteral("Cannot load input32.dll. This program will be terminated."));
    return library;
}

int selfTest(const RunnerOptions& options)
{
    const std::unique_ptr<InpoutLibrary> library = loadPortDriver();
    if (!library)
        return kCannotStart;
    QElapsedTimer sinceStart;
    sinceStart.start();
    TracingDriver tracing(*library, [&sinceStart] { return sinceStart.elapsed(); }, stdout);
    return runSelfTest(options.trace ? static_cast<PortDriver&>(tracing) : *library, stdout);
}

int runReal(files::OpenedScript& script, const RunnerOptions& options)
{
    const std::unique_ptr<InpoutLibrary> library = loadPortDriver();
    if (!library)
        return kCannotStart;

    platform::RealMultimediaTimers timers;
    if (options.verbose)
        complain(platform::priorityOfCallingThread().describe());
    platform::QtWindowTimers windowTimers;
    platform::RealSleeper sleeper;
    QElapsedTimer sinceStart;
    TracingDriver tracing(*library, [&sinceStart] { return sinceStart.elapsed(); }, stdout);
    PortDriver& driver = options.trace ? static_cast<PortDriver&>(tracing) : *library;
    VcdOutput vcd;
    if (!vcd.open(options.vcdFile, [&timers] { return timers.now(); }))
        return kCannotStart;
    ScriptRunner runner(script, driver, timers, windowTimers, sleeper);
    if (PortObserver* file = vcd.observer())
        runner.session().addObserver(*file);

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
    QTimer watch; // a stalled run would otherwise wait for ever
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (runner.stalled())
            loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        sinceStart.start();
        if (options.maxMs)
            limit.start(int(std::min<int64_t>(*options.maxMs, INT_MAX)));
        watch.start(100);
        runner.start();
    });
    loop.exec();

    const int code = outcome(runner, limitReached, options);
    if (!runner.ended())
        runner.stop(); // no timer of the run may outlive it
    return vcd.finish() || code != kEnded ? code : kCannotStart;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const ParsedOptions parsed = parseOptions(argc, argv);
    if (!parsed.error.isEmpty()) {
        complain(parsed.error);
        std::fputs("Try 'lptrun --help'.\n", stderr);
        return kCannotStart;
    }
    const RunnerOptions& options = parsed.options;
    if (options.help) {
        std::fputs(helpText(), stdout);
        return kEnded;
    }
    if (options.selfTest)
        return selfTest(options);
    if (options.serve)
        return serveControl(options, loadPortDriver);

    files::OpenedScript script;
    try {
        if (!QFileInfo::exists(options.file))
            throw platform::EFOpenError(QStringLiteral("Cannot open file %1: there is no such file").arg(options.file));
        script = files::readScriptFile(options.file);
    } catch (const platform::Exception& error) {
        complain(error.message());
        return kCannotStart;
    }
    if (script.rows.empty())
        complain(QStringLiteral("%1 holds no script rows; there is nothing to run").arg(options.file));

    return options.virtualPort ? runVirtual(script, options) : runReal(script, options);
}
