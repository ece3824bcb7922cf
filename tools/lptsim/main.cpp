// lptsim: the virtual bench of the simulated parallel port, working on the same state file as the driver.
#include "drivers/settings.h"
#include "drivers/sim/statepath.h"
#include "drivers/sim/simport.h"
#include "tools/lptsim/pinargs.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exit code for a wrong command line; kStateError is for a state file that cannot be opened or
// reset, so a calling script can tell the two apart.
constexpr int kUsageError = 2;
constexpr int kStateError = 1;

// The caller picks the stream: standard output when help is asked for, standard error when no
// command is given. The arguments must keep the order of the format: the trace's capacity, then
// the three variable names, each padded to 19 characters.
void printUsage(std::FILE* to)
{
    std::fprintf(to,
                 "Usage: lptsim COMMAND\n"
                 "The virtual bench of Kelvo LPT's simulated parallel port (LPT1, 0x378..0x37A).\n"
                 "\n"
                 "Commands:\n"
                 "  show                print the data, control and status registers and the five status lines\n"
                 "  set LINE=0|1 ...    set status pin levels; LINE is BUSY, ACK, PE, SLCT or ERROR (any case)\n"
                 "  loopback on|off     plug the loopback plug in (D0..D4 drive ERROR, SLCT, PE, ACK, BUSY) or out\n"
                 "  trace               print the port accesses kept (the newest %zu), one a line:\n"
                 "                      <seconds of CLOCK_MONOTONIC> out|in <address> <value>\n"
                 "  trace --clear       empty the trace\n"
                 "  reset               start the state file afresh: data 0, control 0, every line high,\n"
                 "                      loopback off, trace empty; refused while a program uses the port\n"
                 "  --help              print this help\n"
                 "\n"
                 "Environment:\n"
                 "  %-19s the state file; by default $XDG_RUNTIME_DIR/kelvo-lpt/sim-port,\n"
                 "                      or $HOME/.cache/kelvo-lpt/sim-port when XDG_RUNTIME_DIR is unset\n"
                 "Read by the driver library (libinpout32.so) when the program starts:\n"
                 "  %-19s sim (the simulated port, default) or hw (a real port through libieee1284)\n"
                 "  %-19s the real port for hw: a name such as parport0, or a 0-based index\n",
                 inpout::SimPort::kTraceCapacity, inpout::kSimFileVariable, inpout::kPortVariable,
                 inpout::kDeviceVariable);
}

// Returns the exit code, so that a caller can report and leave in one statement.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "lptsim: %s\nTry 'lptsim --help'.\n", message.c_str());
    return kUsageError;
}

void report(const inpout::Refusal& refusal)
{
    std::fprintf(stderr, "lptsim: %s\nlptsim: fix: %s\n", refusal.reason.c_str(), refusal.fix.c_str());
}

// Gives null once the reason is printed, so callers need only return kStateError. One refusal
// serves both the path lookup and the open, and a failed lookup skips the open.
std::unique_ptr<inpout::SimPort> openPort()
{
    inpout::Refusal refusal;
    std::unique_ptr<inpout::SimPort> port;
    if (const auto path = inpout::simStatePath(refusal))
        port = inpout::SimPort::open(*path, refusal);
    if (!port)
        report(refusal);
    return port;
}

// Works on the path without opening the port, unlike the other commands. When no path is found the
// state file's reset is skipped, and the refusal printed is the lookup's.
int reset()
{
    inpout::Refusal refusal;
    const auto path = inpout::simStatePath(refusal);
    if (path && inpout::SimPort::reset(*path, refusal))
        return 0;
    report(refusal);
    return kStateError;
}

void show(inpout::SimPort& port)
{
    // Everything printed comes from this one snapshot, so the registers, the pin levels and the
    // loopback state belong together.
    const inpout::SimSnapshot state = port.snapshot();
    std::printf("data    0x%02X\ncontrol 0x%02X\nstatus  0x%02X\n", state.data, state.control,
                inpout::statusRegister(state.pins));
    // Empty before the first status line and a space afterwards, so the row has no stray space at
    // either end.
    const char* separator = "";
    for (const inpout::StatusLine& line : inpout::kStatusLines) {
        std::printf("%s%s=%d", separator, line.name, (state.pins & line.bit) ? 1 : 0);
        separator = " ";
    }
    std::printf("\nloopback %s\n", state.loopback ? "on" : "off");
}

// Accesses go to standard output and the notes about lost ones to standard error, so a piped trace
// holds nothing but accesses.
void printTrace(inpout::SimPort& port)
{
    const inpout::TraceView trace = port.trace();
    if (trace.dropped > 0)
        std::fprintf(stderr, "lptsim: %" PRIu64 " older %s no longer kept\n", trace.dropped,
                     trace.dropped == 1 ? "access is" : "accesses are");
    if (trace.skipped > 0)
        std::fprintf(stderr, "lptsim: %" PRIu64 " %s left out: being written or overwritten while read\n",
                     trace.skipped, trace.skipped == 1 ? "access is" : "accesses are");
    // Nanoseconds are split into seconds and microseconds, and the rest is cut off: 1234567890
    // prints as 1.234567.
    for (const inpout::TraceEntry& entry : trace.entries)
        std::printf("%" PRIu64 ".%06" PRIu64 " %s 0x%03X 0x%02X\n", entry.monotonicNs / 1000000000u,
                    entry.monotonicNs % 1000000000u / 1000u, entry.write ? "out" : "in", entry.address, entry.value);
}

} // namespace

int main(int argc, char** argv)
{
    // The program's name is left out, so the first element is the command.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        printUsage(stderr);
        return kUsageError;
    }
    // A reference into arguments, which must therefore stay unchanged; the check for an empty list
    // above keeps the index valid.
    const std::string& command = arguments[0];
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(stdout);
        return 0;
    }

    // Every argument is checked before the state file is touched, so a mistake changes nothing.
    if (command == "show") {
        if (!rest.empty())
            return usageError("show takes no arguments");
        auto port = openPort();
        if (!port)
            return kStateError;
        show(*port);
    } else if (command == "set") {
        if (rest.empty())
            return usageError("set needs at least one LINE=0|1, e.g. lptsim set BUSY=0");
        std::string error;
        const auto change = parsePinArguments(rest, error);
        if (!change)
            return usageError(error);
        auto port = openPort();
        if (!port)
            return kStateError;
        // All the lines given reach the port in one call, as a mask and their levels.
        port->setPins(change->mask, change->levels);
    } else if (command == "loopback") {
        // The size is tested first, so rest[0] is not read when no argument was given.
        if (rest.size() != 1 || (rest[0] != "on" && rest[0] != "off"))
            return usageError("loopback takes on or off");
        auto port = openPort();
        if (!port)
            return kStateError;
        port->setLoopback(rest[0] == "on");
    } else if (command == "trace") {
        // An empty rest prints the trace and a lone --clear empties it; anything else, such as
        // --clear given twice, fails the next check.
        const bool clear = rest.size() == 1 && rest[0] == "--clear";
        if (!rest.empty() && !clear)
            return usageError("trace takes nothing or --clear");
        auto port = openPort();
        if (!port)
            return kStateError;
        if (clear)
            port->clearTrace();
        else
            printTrace(*port);
    } else if (command == "reset") {
        if (!rest.empty())
            return usageError("reset takes no arguments");
        return reset();
    } else {
        return usageError("unknown command \"" + command + "\"");
    }
    // Reached once a command has done its work on the open port; refusals and mistakes have
    // returned before.
    return 0;
}
