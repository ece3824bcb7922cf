// The help viewer: started on the help file beside the program, closed with the program.
#include "app/helpviewer.h"
#include "app/windowtexts.h"

#include "platform/messageboxes.h"
#include "platform/ui/language.h"

#include <QFileInfo>

void placeHelpFile(HelpViewerState& helpViewer, const QString& executablePath)
{
    // The executable's folder with one trailing separator, also for the root folder.
    QString directory = QFileInfo(executablePath).absolutePath();
    if (!directory.endsWith(u'/'))
        directory += u'/';
    helpViewer.exeDirectory = directory.toStdString();
    const bool english = platform::installedLanguage() == platform::Language::English;
    helpViewer.helpFile = helpViewer.exeDirectory + (english ? "help_en.chm" : "help.chm");
    helpViewer.commandLine = " " + helpViewer.helpFile;
}

void startHelpViewer(HelpViewerState& helpViewer, platform::Processes& processes, const QString& page)
{
    const QString viewer = processes.windowsDirectory() + QStringLiteral("/xchm");
    // The viewer opens a page inside the file when given it as a location of its own file system.
    const QString commandLine = page.isEmpty()
                                    ? QString::fromStdString(helpViewer.commandLine)
                                    : QStringLiteral(" file:%1#xchm:/%2")
                                          .arg(QString::fromStdString(helpViewer.helpFile), page);
    platform::ProcessInformation started;
    if (!processes.createProcess(viewer, commandLine, started)) {
        platform::messageBoxes().show(WindowTexts::tr("Справка доступна, при запуске программы по ОС, начиная с Win98"),
                                      platform::applicationTitle(), platform::MessageIcon::Information);
        return;
    }
    helpViewer.process = started;
    helpViewer.exitCode = platform::STILL_ACTIVE;
}

void closeHelpViewer(HelpViewerState& helpViewer, platform::Processes& processes)
{
    if (helpViewer.process.processId == 0)
        return;
    // Only a viewer known to be ours and still running is ended: a stale id must never hit another process.
    uint32_t exitCode = 0;
    if (!processes.getExitCodeProcess(helpViewer.process.processId, exitCode))
        return;
    helpViewer.exitCode = exitCode;
    if (helpViewer.exitCode == platform::STILL_ACTIVE) {
        processes.terminateProcess(helpViewer.process.processId, 0);
        helpViewer.process = platform::ProcessInformation{};
    }
}
