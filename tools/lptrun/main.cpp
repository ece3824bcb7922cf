// lptrun: runs a script file without the window, on the port driver or on a virtual clock and port.
#include "files/scriptfile.h"
#include "platform/clockwait.h"
#include "platform/errors.h"
#include "platform/realtime.h"
#include "port/driverload.h"
#include "tools/lptrun/complain.h"
#include "tools/lptrun/exitcodes.h"
#include "tools/lptrun/options.h"
#include "tools/lptrun/porttable.h"
#include "tools/lptrun/runpath.h"
#include "tools/lptrun/scriptloops.h"
#include "tools/lptrun/scriptreport.h"
#include "tools/lptrun/selftest.h"
#include "tools/lptrun/serve.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

// The driver library, or null once the reason is printed.
std::unique_ptr<InpoutLibrary> loadPortDriver()
{
    // Stays null unless the load succeeds, so callers test the pointer alone and turn null into
    // kCannotStart; the message has been printed by then.
    std::unique_ptr<InpoutLibrary> library;
    const InpoutLibrary::LoadResult loaded = InpoutLibrary::load(InpoutLibrary::kLibraryName, library);
    if (loaded != InpoutLibrary::LoadResult::Loaded)
        complain(driverLoadFailureText(loaded));
    return library;
}

// Both paths name one file, through links or as two names of it.
bool sameFile(const QString& a, const QString& b)
{
    // stat follows links, and an inode number is unique only within its file system, so device and
    // inode must both match. If either path cannot be examined the answer is false, which is the
    // normal case for an output file that does not exist yet.
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int runVirtual(files::OpenedScript& script, const RunnerOptions& options)
{
    // The port and the run share this one clock by reference, so it is declared first and outlives
    // both. The port stamps in milliseconds, while the run's clock gets the finer now().
    platform::VirtualClock clock;
    RecordingDriver memoryPort([&clock] { return clock.nowMs(); });
    if (options.rawStatus)
        memoryPort.rawStatus = *options.rawStatus;
    return runOn(memoryPort, [&clock] { return clock.now(); }, options,
                 [&](Run& run) { return runOnVirtualClock(run, script, clock, memoryPort, options); });
}

int runReal(files::OpenedScript& script, const RunnerOptions& options)
{
    // Held here for the whole call, since runOn works on a reference to the library.
    const std::unique_ptr<InpoutLibrary> library = loadPortDriver();
    if (!library)
        return kCannotStart;
    // The timers that pace the script also supply the time for the run's clock, so steps and trace
    // times come from one source.
    platform::RealMultimediaTimers timers;
    if (options.verbose)
        complain(platform::priorityOfCallingThread().describe());
    return runOn(*library, [&timers] { return timers.now(); }, options,
                 [&](Run& run) { return runOnRealTimers(run, script, timers, options); });
}

int selfTest(const RunnerOptions& options)
{
    const std::unique_ptr<InpoutLibrary> library = loadPortDriver();
    if (!library)
        return kCannotStart;
    // No script loop is involved here, so the clock is started by hand just before the test;
    // without it the origin would stay 0 and times would count from the monotonic clock's own
    // zero.
    return runOn(*library, platform::monotonicNowNs, options, [](Run& run) {
        run.clock.start();
        return runSelfTest(run.port, stdout);
    });
}

int listPorts()
{
    const std::unique_ptr<InpoutLibrary> library = loadPortDriver();
    if (!library)
        return kCannotStart;
    // An empty answer still prints the table's header and exits with 0: finding no port is a
    // result, not a failure. The remark goes to standard error, so standard output holds the table
    // alone.
    const std::string lines = library->ports();
    std::fputs(portTable(lines).c_str(), stdout);
    if (lines.empty())
        complain(QStringLiteral("the driver library sees no real port and no FTDI board"));
    return kEnded;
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
    // The modes are tried in a fixed order and return at once, help first; what remains below is a
    // plain script run, for which parseOptions has ensured a file name.
    const RunnerOptions& options = parsed.options;
    if (options.help) {
        std::fputs(helpText(), stdout);
        return kEnded;
    }
    if (options.ports)
        return listPorts();
    if (options.selfTest)
        return selfTest(options);
    if (options.serve)
        return serveControl(options, loadPortDriver);

    files::OpenedScript script;
    // A missing file is reported through the same handler as a failed read, so both end in
    // kCannotStart before any port is opened.
    try {
        if (!QFileInfo::exists(options.file))
            throw platform::EFOpenError(QStringLiteral("Cannot open file %1: there is no such file").arg(options.file));
        script = files::readScriptFile(options.file);
    } catch (const platform::Exception& error) {
        complain(error.message());
        return kCannotStart;
    }
    // Checked before the run starts, because finishing the VCD file replaces whatever bears its
    // name. Comparing the names would miss a link to the script.
    if (!options.vcdFile.isEmpty() && sameFile(options.vcdFile, options.file)) {
        complain(QStringLiteral("--vcd %1 names the script file itself; it is not overwritten").arg(options.vcdFile));
        return kCannotStart;
    }
    // An empty script is only remarked on; the run still goes ahead and decides the exit status.
    if (script.rows.empty())
        complain(QStringLiteral("%1 holds no script rows; there is nothing to run").arg(options.file));
    warnAboutUnknownCommands(options.file, script);

    return options.virtualPort ? runVirtual(script, options) : runReal(script, options);
}
