#pragma once
// Runs a program as a user runs it, in a child process: arguments, environment over the test's own, a working
// folder, and a deadline after which it is killed and the test fails. What it printed and how it ended come back.
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

using Environment = std::vector<std::pair<std::string, std::string>>;

struct Program {
    Program(std::string path, std::vector<std::string> arguments = {}, Environment environment = {},
            std::string workingDirectory = {}, int deadlineMs = 20000)
        : path(std::move(path)), arguments(std::move(arguments)), environment(std::move(environment)),
          workingDirectory(std::move(workingDirectory)), deadlineMs(deadlineMs)
    {
    }

    std::string path; // a bare name is looked for on the PATH
    std::vector<std::string> arguments;
    Environment environment;      // set over the test's own environment
    std::string workingDirectory; // empty: the test's
    int deadlineMs;
    unsigned long addressSpaceBytes = 0; // the child's RLIMIT_AS; 0: the test's
};

struct ProgramResult {
    int exitCode = -1; // -1 unless the program exited
    int signal = 0;    // the signal that ended it, if one did
    std::string out;
    std::string err;
    long peakKilobytes = 0; // its peak resident memory
};

// A program while it runs. The destructor kills it if it still does.
class RunningProgram {
public:
    explicit RunningProgram(const Program& program);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // What came on standard output within ms: nothing once it has closed or the time is up. It is not kept for
    // finish().
    std::string readOut(int ms);
    // Waits for the end, up to the deadline, reading what it prints.
    ProgramResult finish();

private:
    // Reads whatever is ready within ms; false when nothing is left open.
    bool pump(int ms);
    // Reads to the end of both outputs, then collects the exit status.
    void reap();

    std::string path_;
    int deadlineMs_;
    long startedMs_;
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    ProgramResult result_;
};

ProgramResult runProgram(const Program& program);

// A program built beside the running test executable.
std::string besideTestExecutable(const std::string& name);

// The environment that gives the driver library a simulated port of its own, its state file in folder, so that
// no other program's port is disturbed.
Environment privateSimulatedPort(const QString& folder);

std::vector<std::string> argumentsOf(const QStringList& arguments);

// The same result as text, for tests that compare with QString.
struct ProgramText {
    int exitCode = -1;
    QString out;
    QString err;
};
ProgramText asText(const ProgramResult& result);

// What work returned in a forked child of the test, and whether it all arrived: for what must not touch the
// test's own process (a memory limit, another user). While the child works, whileWaiting runs now and then, so
// that a server the test holds can answer the child.
struct ChildOutcome {
    int exitCode = -1; // 0 once all that work returned reached the test
    std::string said;
};
ChildOutcome runInChild(const std::function<std::string()>& work, const std::function<void()>& whileWaiting = {});
