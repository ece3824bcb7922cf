// The help viewer: started on the help file beside the program, closed with the program.
#include "app/lpt.h"

#include "platform/messageboxes.h"

void TMainForm::Content1Click()
{
    const QString viewer = platform_.processes.windowsDirectory() + QStringLiteral("/xchm");
    platform::ProcessInformation started;
    if (!platform_.processes.createProcess(viewer, QString::fromStdString(helpViewer.commandLine), started)) {
        platform::messageBoxes().show(QStringLiteral("Справка доступна, при запуске программы по ОС, начиная с Win98"),
                                      platform::applicationTitle(), platform::MessageIcon::Information);
        return;
    }
    helpViewer.process = started;
    helpViewer.exitCode = platform::STILL_ACTIVE;
}

void TMainForm::closeHelpViewer()
{
    if (helpViewer.process.processId == 0)
        return;
    // Only a viewer known to be ours and still running is ended: a stale id must never hit another process.
    uint32_t exitCode = 0;
    if (!platform_.processes.getExitCodeProcess(helpViewer.process.processId, exitCode))
        return;
    helpViewer.exitCode = exitCode;
    if (helpViewer.exitCode == platform::STILL_ACTIVE) {
        platform_.processes.terminateProcess(helpViewer.process.processId, 0);
        helpViewer.process = platform::ProcessInformation{};
    }
}
