// The help viewer: started on the help file beside the program, closed with the program.
#include "app/lpt.h"

#include "platform/messageboxes.h"

void TMainForm::Content1Click()
{
    const QString viewer = platform_.processes.windowsDirectory() + QStringLiteral("/xchm");
    platform::ProcessInformation info;
    if (!platform_.processes.createProcess(viewer, QString::fromStdString(state.helpCommandLine), info)) {
        platform::messageBoxes().show(QStringLiteral("Справка доступна, при запуске программы по ОС, начиная с Win98"),
                                      platform::applicationTitle(), platform::MessageIcon::Information);
        return;
    }
    state.helpProcess = HelpProcess{info.processHandle, info.threadHandle, info.processId, info.threadId};
    state.helpExitCode = platform::STILL_ACTIVE;
}

void TMainForm::closeHelpViewer()
{
    if (state.helpProcess.processId == 0)
        return;
    // Only a viewer known to be ours and still running is ended: a stale id must never hit another process.
    uint32_t exitCode = 0;
    if (!platform_.processes.getExitCodeProcess(state.helpProcess.processId, exitCode))
        return;
    state.helpExitCode = exitCode;
    if (state.helpExitCode == platform::STILL_ACTIVE) {
        platform_.processes.terminateProcess(state.helpProcess.processId, 0);
        state.helpProcess = HelpProcess{};
    }
}
