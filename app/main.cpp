// Kelvo LPT: start-up and the message loop.
#include "app/commandline.h"
#include "app/driverlibrary.h"
#include "app/lpt.h"
#include "platform/processes.h"
#include "platform/realtimers.h"
#include "platform/ui/application.h"
#include "platform/ui/qtdialogs.h"

#include <cstdio>
#include <cstring>

// Checks the command line, sets up the platform pieces, hands them to the main window and runs the
// event loop. Asking for help returns 0 before the application object exists, and bad arguments
// return 2 before the window is built. The timers, sleeper and processes are locals declared ahead
// of MainForm, which holds references to them, so they outlive it.
int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    platform::Application application(argc, argv);
    const CommandLine commandLine = readCommandLine(QCoreApplication::arguments());
    if (!commandLine.valid) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    platform::QtMessageBoxes messageBoxes;
    platform::setMessageBoxes(&messageBoxes);
    platform::QtFileDialogs fileDialogs;
    platform::setFileDialogs(&fileDialogs);

    platform::RealMultimediaTimers timers;
    platform::RealSleeper sleeper;
    platform::QtWindowTimers windowTimers;
    platform::SystemProcesses processes(QStringLiteral("xchm"));
    try {
        TMainForm MainForm({timers, windowTimers, sleeper, processes,
                            [](std::unique_ptr<PortLibrary>& driver) {
                                return loadDriverLibrary(InpoutLibrary::kLibraryName, driver);
                            },
                            QCoreApplication::applicationFilePath(), platform::monotonicNowNs,
                            [] { return driverRefusal(InpoutLibrary::kLibraryName); }});
        // Already true when the window's constructor found no driver; its document is then null,
        // so openScript must not be reached.
        if (!platform::Application::terminateRequested()) {
            MainForm.show();
            if (!commandLine.script.isEmpty())
                platform::guarded([&] { MainForm.openScript(commandLine.script); });
        }
        QApplication::exec();
    } catch (const std::exception& error) {
        // Unwinding has destroyed MainForm by now, and the program still returns 0.
        platform::Application::showException(error);
    }
    return 0;
}
