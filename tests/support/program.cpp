/*
 * Runs child processes for the tests and brings back their output and how they ended. The
 * RunningProgram constructor forks and executes the program with its outputs on two pipes. Both
 * readOut and finish read through pump, which gathers the bytes in result_ and marks a closed pipe
 * with -1. The destructor and finish end in reap, which sets pid_ to -1 so that the child is
 * collected only once. Apart from that, runInChild forks without exec and carries one string back
 * through a pipe.
 */
#include "program.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The monotonic clock, so that setting the system time neither shortens nor stretches a deadline.
long monotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// The test's environment with the program's settings over it, a later setting over an earlier one.
std::vector<std::string> environmentOf(const Environment& settings)
{
    std::vector<std::string> entries;
    auto set = [&entries](const std::string& entry) {
        // The name keeps its '=', so that "A=2" replaces "A=1" but leaves "AB=1" alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (std::string& present : entries)
            if (present.compare(0, name.size(), name) == 0)
                return void(present = entry);
        entries.push_back(entry);
    };
    for (char** entry = environ; *entry; ++entry)
        set(*entry);
    for (const auto& [name, value] : settings)
        set(name + "=" + value);
    return entries;
}

// The pointers lead into the strings themselves, which must outlive them and stay unchanged until
// the exec. The closing null is how execve finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

RunningProgram::RunningProgram(const Program& program)
    : path_(program.path), deadlineMs_(program.deadlineMs), startedMs_(monotonicMs())
{
    // A bare name is looked for on the PATH, as a shell would.
    if (path_.find('/') == std::string::npos)
        path_ = QFile::encodeName(QStandardPaths::findExecutable(QFile::decodeName(path_.c_str()))).toStdString();
    std::vector<std::string> argumentStrings {path_};
    argumentStrings.insert(argumentStrings.end(), program.arguments.begin(), program.arguments.end());
    std::vector<std::string> environmentStrings = environmentOf(program.environment);
    // Everything the child needs is made before the fork: between fork and exec only plain system calls.
    const std::vector<char*> argv = pointersTo(argumentStrings);
    const std::vector<char*> envp = pointersTo(environmentStrings);
    const rlimit addressSpace {program.addressSpaceBytes, RLIM_INFINITY};
    int outPipe[2], errPipe[2];
    // Close-on-exec, so that a program started meanwhile from another thread does not hold them open.
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for " << path_;
        return;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for " << path_;
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // The copies made by dup2 do not inherit close-on-exec, so descriptors 0 to 2 survive the
        // exec while the pipe's own descriptors close.
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(outPipe[1], STDOUT_FILENO) < 0
            || dup2(errPipe[1], STDERR_FILENO) < 0)
            _exit(127);
        if (!program.workingDirectory.empty() && chdir(program.workingDirectory.c_str()) != 0)
            _exit(127);
        if (program.addressSpaceBytes != 0 && setrlimit(RLIMIT_AS, &addressSpace) != 0)
            _exit(127);
        // Returns only on failure. The fork has succeeded by then, so started() is true and the
        // failure shows as exit code 127, as do the failed steps above.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent must give up its write ends, or its reads would never meet the end of the output
    // and reap would wait forever.
    close(outPipe[1]);
    close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
    if (pid_ < 0) {
        ADD_FAILURE() << path_ << " could not be started";
        close(out_);
        close(err_);
        out_ = err_ = -1;
    }
}

RunningProgram::~RunningProgram()
{
    // The check matters beyond saving work: kill with -1 would signal every process the test is
    // allowed to.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        reap();
    }
}

bool RunningProgram::pump(int ms)
{
    // poll skips a negative descriptor, so one closed output does not disturb waiting for the
    // other.
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    std::string* sinks[2] = {&result_.out, &result_.err};
    int* ends[2] = {&out_, &err_};
    if (out_ < 0 && err_ < 0)
        return false;
    // An interrupted wait counts as still open, and the caller tries again with the time it has
    // left.
    if (poll(fds, 2, ms) < 0)
        return errno == EINTR;
    for (int i = 0; i < 2; ++i) {
        // Any event leads to a read, not only POLLIN: a hang-up may come alone, and the read
        // returning 0 is what closes that end.
        if (fds[i].fd < 0 || fds[i].revents == 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
            sinks[i]->append(buffer, size_t(got));
        } else if (got == 0 || errno != EINTR) {
            close(fds[i].fd);
            *ends[i] = -1;
        }
    }
    return out_ >= 0 || err_ >= 0;
}

std::string RunningProgram::readOut(int ms)
{
    const long until = monotonicMs() + ms;
    const size_t before = result_.out.size();
    // Repeats because a round may bring only error output or nothing. It stops at the first bytes
    // on standard output rather than using up ms, and with ms 0 it still looks once.
    for (long left = ms; left >= 0 && result_.out.size() == before; left = until - monotonicMs())
        if (!pump(int(left)))
            break;
    const std::string arrived = result_.out.substr(before);
    result_.out.resize(before);
    return arrived;
}

ProgramResult RunningProgram::finish()
{
    if (pid_ <= 0)
        return result_;
    // The deadline runs from the start of the program, not from this call: with 20000 ms allowed
    // and 5000 gone, 15000 are left.
    const long until = startedMs_ + deadlineMs_;
    for (long left = until - monotonicMs(); left > 0; left = until - monotonicMs())
        if (!pump(int(left)))
            break;
    if (out_ >= 0 || err_ >= 0) {
        ADD_FAILURE() << path_ << " did not finish within " << deadlineMs_ << " ms";
        ::kill(pid_, SIGKILL);
    }
    reap();
    return result_;
}

void RunningProgram::reap()
{
    // Drained before waiting, since a child blocked on a full pipe would never exit.
    while (pump(-1)) {
    }
    int status = 0;
    rusage usage {};
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A program killed by SIGKILL gives exit code -1 and signal 9; one that returns 3 gives 3 and
    // signal 0.
    result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result_.peakKilobytes = usage.ru_maxrss;
}

ProgramResult runProgram(const Program& program)
{
    return RunningProgram(program).finish();
}

std::string besideTestExecutable(const std::string& name)
{
    // The link names the running binary itself, so the result does not depend on the working
    // folder.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

Environment privateSimulatedPort(const QString& folder)
{
    return {{"KELVO_LPT_PORT", "sim"}, {"KELVO_LPT_SIM_FILE", QFile::encodeName(folder).toStdString() + "/sim-port"}};
}

std::vector<std::string> argumentsOf(const QStringList& arguments)
{
    std::vector<std::string> converted;
    for (const QString& argument : arguments)
        converted.push_back(QFile::encodeName(argument).toStdString());
    return converted;
}

ProgramText asText(const ProgramResult& result)
{
    return {result.exitCode, QString::fromStdString(result.out), QString::fromStdString(result.err)};
}

ChildOutcome runInChild(const std::function<std::string()>& work, const std::function<void()>& whileWaiting)
{
    ChildOutcome outcome;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return outcome;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string said = work();
        const bool written = write(ends[1], said.data(), said.size()) == ssize_t(said.size());
        // Leaves by _exit so that the exit handlers and unflushed output copied from the test do
        // not run a second time in the child.
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    char buffer[4096];
    for (ssize_t got;;) {
        pollfd ready {ends[0], POLLIN, 0};
        // With a callback, every 10 ms without data gives it a turn; without one, the read below
        // simply blocks.
        if (whileWaiting && poll(&ready, 1, 10) == 0) {
            whileWaiting();
            continue;
        }
        if ((got = read(ends[0], buffer, sizeof buffer)) == 0)
            break;
        if (got > 0)
            outcome.said.append(buffer, size_t(got));
        else if (errno != EINTR)
            break;
    }
    close(ends[0]);
    // After a failed fork no write end is left open, so the loop has ended at once and the code
    // stays -1.
    if (child < 0)
        return outcome;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}
