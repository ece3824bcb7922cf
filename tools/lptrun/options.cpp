/*
 * Turns the command line into RunnerOptions in two passes and holds the help text. The first pass
 * walks the arguments from left to right, filling in options and checking single values; the
 * second, run when the first found no error, refuses combinations that make no sense together.
 * Both report through one error string, and the first message set is the one the user sees. The
 * options beside a non-empty error may be half filled, so a caller looks at the error first.
 */
#include "tools/lptrun/options.h"

#include "platform/convert.h"
#include "tools/lptrun/selftest.h"

#include <QStringList>

#include <string>

namespace {

// "--name value" or "--name=value".
bool takeValue(const QStringList& args, qsizetype& i, const QString& name, QString& value, QString& error)
{
    // The result says whether the argument is this option, not whether its value is good. A
    // missing value therefore returns true with error set; returning false would let the caller's
    // chain go on and replace the message with "unknown option".
    const QString& arg = args[i];
    // The '=' is part of the comparison, so a longer name that merely begins alike does not match.
    // For "--status=0x7F" the name has 8 characters and the value starts at index 9. Nothing after
    // the '=' gives an empty value and no error here.
    if (arg.startsWith(name + QLatin1Char('='))) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    if (arg != name)
        return false;
    // The option is the last argument, so there is nothing to take; value stays empty and the
    // caller must look at error before judging it.
    if (i + 1 >= args.size()) {
        error = name + QStringLiteral(" needs a value");
        return true;
    }
    // Moves the caller's index onto the value, so that its loop steps past both. The value is
    // taken whatever it looks like: "--vcd --trace" names a file "--trace" and does not turn
    // tracing on.
    value = args[++i];
    return true;
}

} // namespace

ParsedOptions parseOptions(int argc, char** argv)
{
    // The program name at index 0 is left out, so args.size() counts what the user typed; the
    // check for --ports relies on that.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    ParsedOptions parsed;
    RunnerOptions& options = parsed.options;
    QString& error = parsed.error;
    // Set by "--" and never cleared: from there on an argument is a file name even if it starts
    // with a dash, as in "lptrun -- -odd.par".
    bool filesOnly = false;
    // Stops at the first error, so a later argument cannot overwrite its message. The index is
    // also advanced by takeValue when a value stands in an argument of its own.
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        QString value;
        // A lone "-" starts with a dash too, so it ends up as an unknown option and does not stand
        // for standard input.
        if (filesOnly || !arg.startsWith(u'-')) {
            // A second file name is an error, not a replacement of the first. The assignment below
            // still happens, but the loop ends and the error keeps the options from being used.
            if (!options.file.isEmpty())
                error = QStringLiteral("one script file only");
            options.file = arg;
        } else if (arg == u"--") {
            filesOnly = true;
        } else if (arg == u"--help" || arg == u"-h") {
            options.help = true;
        } else if (arg == u"--verbose" || arg == u"-v") {
            options.verbose = true;
        } else if (arg == u"--trace") {
            options.trace = true;
        } else if (arg == u"--self-test") {
            options.selfTest = true;
        } else if (arg == u"--ports") {
            options.ports = true;
        } else if (arg == u"--serve") {
            options.serve = true;
        } else if (arg == u"--virtual") {
            options.virtualPort = true;
        } else if (takeValue(args, i, QStringLiteral("--status"), value, error)) {
            // Parsed even when the value is missing; the test of error then keeps the "needs a
            // value" message from being replaced by the one about the range. 255 is stored as
            // 0xFF, while 256 and -1 are refused before the cast to a byte could wrap them.
            const auto status = platform::tryStrToInt(value);
            if (error.isEmpty() && (!status || *status < 0 || *status > 255))
                error = QStringLiteral("--status takes a byte, 0..255 or 0x00..0xFF: '%1'").arg(value);
            else if (status)
                options.rawStatus = uint8_t(*status);
        } else if (takeValue(args, i, QStringLiteral("--max-ms"), value, error)) {
            // Decimal digits only, as toLongLong uses base 10 by default: "0x10" is refused. 0 is
            // accepted and is not the same as leaving the option out, which is why maxMs is an
            // optional.
            bool ok = false;
            const qlonglong ms = value.toLongLong(&ok);
            if (error.isEmpty() && (!ok || ms < 0))
                error = QStringLiteral("--max-ms takes a number of milliseconds: '%1'").arg(value);
            else if (ok)
                options.maxMs = ms;
        } else if (takeValue(args, i, QStringLiteral("--vcd"), value, error)) {
            // An empty vcdFile means that no VCD file is wanted, so "--vcd=" has to be refused
            // here; otherwise the request would be dropped silently.
            options.vcdFile = value;
            if (error.isEmpty() && value.isEmpty())
                error = QStringLiteral("--vcd needs a file name");
        } else {
            error = QStringLiteral("unknown option '%1'").arg(arg);
        }
    }
    // Help skips these checks, so "lptrun --help" needs no script file and can be added to an
    // incomplete command line. An error from the first pass still wins over help.
    if (error.isEmpty() && !options.help) {
        // The modes come before the test for a script file, since they can do without one. The
        // optionals are tested for presence, not value, so "--max-ms 0" and "--status 0" count as
        // given.
        if (options.ports) {
            // Counts the raw arguments, which catches any companion without listing the options:
            // "--ports --verbose" makes 2 and is refused, and so is --ports given twice.
            if (args.size() != 1)
                error = QStringLiteral("--ports lists the ports the driver library sees; it takes no other option");
        } else if (options.selfTest) {
            if (!options.file.isEmpty() || options.virtualPort || options.rawStatus || options.maxMs
                || !options.vcdFile.isEmpty())
                error = QStringLiteral("--self-test tests the driver library's port; it takes --trace only");
        } else if (options.serve && (options.trace || options.maxMs || !options.vcdFile.isEmpty())) {
            // A --serve line that passes this test goes on down the chain: it is excused from
            // naming a file, but --status without --virtual is still refused below.
            error = QStringLiteral("--serve takes --virtual, --status and a script file only");
        } else if (options.file.isEmpty() && !options.serve)
            error = QStringLiteral("no script file given");
        else if (options.rawStatus && !options.virtualPort)
            error = QStringLiteral("--status sets the virtual port's lines; it needs --virtual");
    }
    return parsed;
}

const char* helpText()
{
    // Built once, on the first call, and static so that the returned pointer stays valid after the
    // return. The first part is wrapped in std::string so that + can join the plug's description,
    // kept with the self-test, to the literals around it. The limits and combinations described
    // here repeat what parseOptions enforces, so a change to one needs the other.
    static const std::string text = std::string(
           "Usage: lptrun [--virtual [--status 0xNN]] [--trace] [--max-ms N] [--vcd OUT.vcd] [--verbose] FILE.par\n"
           "       lptrun --self-test [--trace]\n"
           "       lptrun --ports\n"
           "       lptrun --serve [--virtual [--status 0xNN]] [FILE.par]   (see kelvo-lpt-control(7))\n"
           "\n"
           "Runs a Kelvo LPT script file as the window's run button does: row after row under the step\n"
           "timer, through the port driver library, until the script ends. The port is not reset before\n"
           "the run (on a real port the kernel sets the control lines when it hands the port over; the data\n"
           "lines keep their state), and the file is only read.\n"
           "\n"
           "Options:\n"
           "  --trace         print every port access as \"<ms> out|in 0x378 0x55\", in milliseconds\n"
           "                  from the start of the run\n"
           "  --virtual       run on a virtual clock and an in-memory port instead of the driver library:\n"
           "                  nothing waits, times are exact, and no real or simulated port is touched\n"
           "  --status 0xNN   the raw status register byte the virtual port reads, 0..255 or $00..$FF\n"
           "                  (default 0x78: every input line high, as an unconnected port reads)\n"
           "  --max-ms N      end a run that has not ended after N milliseconds\n"
           "  --self-test     test the port with a loopback plug instead of running a script (below)\n"
           "  --ports         list every real port and USB FTDI board the driver library sees: the\n"
           "                  KELVO_LPT_PORT and KELVO_LPT_DEVICE values that choose it (columns PORT\n"
           "                  and DEVICE), its base address or chip, and whether it can be had now: ok,\n"
           "                  in use (the port KELVO_LPT_PORT chose for lptrun itself), or why not,\n"
           "                  with the fix on the line below. An FTDI board is only asked for its\n"
           "                  strings, never claimed, so ok does not vouch that no other program holds it\n"
           "  --vcd FILE      write the port's 17 lines over the run to FILE as a VCD file (IEEE 1364,\n"
           "                  in microseconds from the start; with --virtual the exact virtual times).\n"
           "                  It streams to FILE.part, flushed at least once a second, and replaces\n"
           "                  FILE when the run is over; FILE must be a regular file (or a link to\n"
           "                  one) or absent, and not the script itself\n"
           "  --serve         serve the control socket (see kelvo-lpt-control(7)) with no window, on the\n"
           "                  driver library's port or with --virtual the in-memory one: with no FILE\n"
           "                  until SIGINT, SIGTERM or SIGHUP (exit 0), with FILE while the script runs\n"
           "                  and until it ends (exit as below; a signal gives 129, 130 or 143). The\n"
           "                  socket is removed either way; one that cannot be served gives exit 2\n"
           "  -v, --verbose   say on standard error whether the run has real-time priority; the timer\n"
           "                  work runs on lptrun's main thread, which gets it only when the whole\n"
           "                  program is started so (chrt -f 50 lptrun ..., where the system allows it)\n"
           "  -h, --help      show this text\n"
           "\n"
           "The port: the driver library libinpout32.so beside lptrun, with its own setting KELVO_LPT_PORT:\n"
           "sim (the default, the simulated port that lptsim watches and drives), hw (a real parallel\n"
           "port) or ftdi (a USB FTDI board); KELVO_LPT_DEVICE chooses which port or board. The real timer\n"
           "service times the run, as in the window.\n"
           "\n"
           "Exit status:\n"
           "  0  the script ended: a STOP row, an IF with the action STOP, a jump outside the script, the\n"
           "     end of its last row, or a MONITOR whose lines all became active\n"
           "  1  a cell did not hold a valid number: \"N: Error\" is printed, N being the row's 0-based index\n"
           "  2  a wrong command line, a script file that cannot be read, a port driver that cannot be\n"
           "     loaded, or a --vcd file that cannot be written\n"
           "  3  the run did not end: --max-ms was reached, or the run stalled because the timer service\n"
           "     refused its next step (a WAIT of 0 ms, say), where the window would wait for the stop button\n"           "  129, 130, 143  SIGHUP, SIGINT or SIGTERM ended the run: the --vcd file is finished and put\n"
           "     in place first. A run killed otherwise leaves an older FILE as it was, and in FILE.part\n"
           "     what was written up to the last flush\n"
           "\n"
           "Loopback self-test: a DB-25 plug with five wires from data to status lines,\n")
        + kLoopbackPlugHelp +
           "drives walking ones and zeros on D0..D4 and reports each wire as ok, stuck at 0, stuck at 1 or\n"
           "crossed with another, then whether the data register reads back what was written. The control\n"
           "register is not touched, and the data lines are left as they were found. On the simulated port,\n"
           "'lptsim loopback on' stands in for the plug. Exit status: 0 every wire and the read-back are\n"
           "right, 1 a wire or the read-back is wrong, 2 as above.\n";
    return text.c_str();
}
