/*
 * Starts a child program with posix_spawn and then follows it by process id. The id that
 * createProcess stores is the key for the other two calls. Whichever of them collects the child's
 * end also uses up its exit status, so a later query for that id returns false.
 */
#include "platform/processes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace platform {

SystemProcesses::SystemProcesses(QString viewerName, QString viewerDirectory)
    : viewerName_(std::move(viewerName)), viewerDirectory_(std::move(viewerDirectory))
{
}

QString SystemProcesses::windowsDirectory() const
{
    if (!viewerDirectory_.isEmpty())
        return viewerDirectory_;
    // An empty result means nothing on PATH matched; /usr/bin is then only a default, and the
    // viewer need not be there.
    const QString found = QStandardPaths::findExecutable(viewerName_);
    return found.isEmpty() ? QStringLiteral("/usr/bin") : QFileInfo(found).absolutePath();
}

bool SystemProcesses::createProcess(const QString& program, const QString& commandLine, ProcessInformation& info)
{
    if (!QFileInfo(program).isExecutable())
        return false;
    const QByteArray path = QFile::encodeName(program);
    // The whole rest of the line is one argument, so a path with spaces needs no quotes.
    const QString argument = commandLine.startsWith(u' ') ? commandLine.mid(1) : commandLine;
    const QByteArray argumentBytes = QFile::encodeName(argument);
    // The array borrows the buffers of path and argumentBytes, so both must outlive the spawn
    // call.
    std::vector<char*> argv{const_cast<char*>(path.constData())};
    if (!argument.isEmpty())
        argv.push_back(const_cast<char*>(argumentBytes.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    info = ProcessInformation{pid, pid, pid, pid};
    return true;
}

bool SystemProcesses::getExitCodeProcess(int processId, uint32_t& exitCode)
{
    int status = 0;
    const pid_t result = waitpid(processId, &status, WNOHANG);
    if (result == 0) {
        exitCode = STILL_ACTIVE;
        return true;
    }
    if (result == processId) {
        // A child ended by a signal has no exit code and is reported as 1.
        exitCode = WIFEXITED(status) ? static_cast<uint32_t>(WEXITSTATUS(status)) : 1u;
        return true;
    }
    return false;
}

bool SystemProcesses::terminateProcess(int processId, uint32_t)
{
    // As forceful as the desktop's own terminate: the viewer gets no say.
    if (kill(processId, SIGKILL) != 0)
        return false;
    int status = 0;
    // Collects the killed child, which would otherwise stay a zombie.
    waitpid(processId, &status, 0);
    return true;
}

} // namespace platform
