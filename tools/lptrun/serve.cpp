#include "tools/lptrun/serve.h"

#include "control/server.h"
#include "control/sessiontarget.h"
#include "files/scriptfile.h"
#include "platform/errors.h"
#include "platform/realtimers.h"
#include "platform/virtualclock.h"
#include "port/monitor.h"
#include "port/recordingdriver.h"
#include "drivers/settings.h"
#include "tools/lptrun/complain.h"
#include "tools/lptrun/exitcodes.h"
#include "tools/lptrun/runner.h"
#include "tools/lptrun/scriptreport.h"
#include "tools/lptrun/stopsignals.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

// The driver library's own settings say which port it drives; it loaded, so the kind is one it knows.
QString libraryPortName()
{
    const QString device = QString::fromLocal8Bit(qgetenv(inpout::kDeviceVariable));
    QString kind;
    switch (inpout::portKindOf(qgetenv(inpout::kPortVariable).constData())) {
    case inpout::PortKind::Simulated:
    case inpout::PortKind::Unknown:
        return QStringLiteral("simulated");
    case inpout::PortKind::Hardware:
        kind = QStringLiteral("hardware");
        break;
    case inpout::PortKind::Ftdi:
        kind = QStringLiteral("FTDI board");
        break;
    }
    return device.isEmpty() ? kind : QStringLiteral("%1 %2").arg(kind, device);
}

// Serves over one port and clock until a signal, or the script's end when one runs.
int serveOn(const RunnerOptions& options, PortDriver& port, platform::MultimediaTimers& timers,
            platform::WindowTimers& windowTimers, platform::Sleeper& sleeper, const QString& portName)
{
    files::OpenedScript script;
    if (!options.file.isEmpty()) {
        try {
            script = files::openScriptFile(options.file);
        } catch (const platform::Exception& error) {
            complain(error.message());
            return kCannotStart;
        }
        warnAboutUnknownCommands(options.file, script);
    }
    ScriptRunner runner(script, port, timers, windowTimers, sleeper);
    control::SessionTarget target(runner.session(), script,
                                  {[&runner] { runner.start(); }, [&runner] { runner.stop(); }},
                                  portName);
    const control::SocketPlace place = control::socketPlace();
    if (place.off) {
        complain(QStringLiteral("%1=off: there is nothing to serve").arg(QLatin1String(control::kControlVariable)));
        return kCannotStart;
    }
    // Signals are taken before the socket is there, so a client that sees the socket can end the server.
    QEventLoop loop;
    StopSignalEvents endOnSignal(kRunStopSignals,
                                 [&](int number) { loop.exit(options.file.isEmpty() ? kEnded : 128 + number); });
    control::ControlServer server(target, timers, place);
    if (!server.listening())
        return kCannotStart;
    complain(QStringLiteral("serving at %1").arg(server.path()));

    if (!options.file.isEmpty()) {
        runner.onEnd = [&] { loop.exit(runner.rowError() ? kRowError : kEnded); };
        QTimer::singleShot(0, &loop, [&runner] { runner.start(); });
    }
    const int code = loop.exec();
    if (!runner.ended())
        runner.stop(); // no timer of the run may outlive it
    if (runner.rowError())
        reportRowError(options.file, *runner.rowError());
    return code;
}

} // namespace

int serveControl(const RunnerOptions& options, const std::function<std::unique_ptr<InpoutLibrary>()>& loadDriver)
{
    if (options.virtualPort) {
        platform::VirtualClock clock;
        RecordingDriver memoryPort([&clock] { return clock.nowMs(); });
        if (options.rawStatus)
            memoryPort.rawStatus = *options.rawStatus;
        // Virtual time runs ahead whenever something is timed, one ms per turn of the event loop; with
        // nothing timed it looks again now and then.
        constexpr int kIdleLookMs = 10;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const bool timed = clock.pendingEventCount() > 0 || clock.isTimerSet(Monitor::kTimerId);
            if (timed)
                clock.advance(1);
            memoryPort.trace.clear();
            ticker.setInterval(timed ? 0 : kIdleLookMs);
        });
        ticker.start(0);
        return serveOn(options, memoryPort, clock, clock, clock, QStringLiteral("virtual"));
    }
    const std::unique_ptr<InpoutLibrary> library = loadDriver();
    if (!library)
        return kCannotStart;
    platform::RealMultimediaTimers timers;
    platform::QtWindowTimers windowTimers;
    platform::RealSleeper sleeper;
    return serveOn(options, *library, timers, windowTimers, sleeper, libraryPortName());
}
