// The headless runner, run as a child process the way a user runs it.
#include "tests/support/files.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using Finished = ProgramText;

// Gives each test a temporary folder of its own. The scripts are written there, the simulated
// port's settings are made from its path, and the child resolves bare file names in it.
class LptRun : public ::testing::Test {
protected:
    // Writes the text under the given name and returns the full path, ready to be passed as an
    // argument.
    QString script(const char* name, const QByteArray& text)
    {
        const QString file = dir.filePath(QString::fromUtf8(name));
        put(file, text);
        return file;
    }

    Finished run(const QStringList& args, const Environment& environment = {})
    {
        // The test's own settings are appended to those of the private port; this is how a test
        // hands lptrun another KELVO_LPT_PORT.
        Environment settings = privateSimulatedPort(dir.path());
        settings.insert(settings.end(), environment.begin(), environment.end());
        return asText(runProgram({LPTRUN_PATH, argumentsOf(args), settings, dir.path().toStdString()}));
    }

    QTemporaryDir dir;
};

// Only the first of the three rows touches the port, so a full run traces a single access: 85 is
// 0x55. WAIT and STOP add no line.
const QByteArray kSmallScript = "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n"
                                "[2]\r\nCommand=WAIT\r\nPar1=100\r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n"
                                "[3]\r\nCommand=STOP\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n"
                                "[Image]\r\nLoadFile=\r\n";

TEST_F(LptRun, VirtualTraceShowsEveryAccessAtItsExactTime)
{
    const Finished small = run({QStringLiteral("--virtual"), QStringLiteral("--trace"), script("small.par", kSmallScript)});
    EXPECT_EQ(small.exitCode, 0) << small.err.toStdString();
    EXPECT_EQ(small.out, QStringLiteral("1 out 0x378 0x55\n"));
    EXPECT_EQ(small.err, QString());

    // WAIT 100 holds the next row back by exactly 100 ms; SEND_DATA spends its 50 ms pulse inside the row.
    const Finished timed = run({QStringLiteral("--virtual"), QStringLiteral("--trace"),
                                script("timed.par", "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=WAIT\r\n"
                                                    "Par1=100\r\n[3]\r\nCommand=SEND_DATA\r\nPar1=$AA\r\nPar2=1\r\n"
                                                    "Par3=0\r\n[4]\r\nCommand=SET_CNTRL\r\nPar1=15\r\n")});
    EXPECT_EQ(timed.exitCode, 0) << timed.err.toStdString();
    // Row 1 runs at 1 ms and row 2 at 2 ms; its wait puts row 3 at 102. The pulse started there
    // ends at 152, and row 4 follows a millisecond later, at 153.
    EXPECT_EQ(timed.out, QStringLiteral("1 out 0x378 0x55\n"
                                        "102 out 0x378 0xAA\n"
                                        "102 out 0x37A 0x01\n"
                                        "152 out 0x37A 0x00\n"
                                        "153 out 0x37A 0x0F\n"));
}

TEST_F(LptRun, TriggerPulsesWithTheSendBytesTheWindowStartsWith)
{
    // The send dialog's boxes at start-up give control 1 before the pulse and 0 after it.
    const Finished result = run({QStringLiteral("--virtual"), QStringLiteral("--trace"),
                                 script("trigger.par", "[1]\r\nCommand=TRIGGER\r\nPar1=100\r\nPar2=100\r\n"
                                                       "Par3=1\r\nPar4=1\r\n[2]\r\nCommand=WAIT\r\nPar1=100\r\n"
                                                       "[3]\r\nCommand=STOP\r\n")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Only the start of the trace is compared, the first pulse: control goes to 1 at 1 ms and back
    // to 0 at 51 ms, 50 ms later.
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("1 out 0x378 0x01\n"
                                                     "1 out 0x37A 0x01\n"
                                                     "51 out 0x37A 0x00\n")))
        << result.out.toStdString();
}

TEST_F(LptRun, WhatFollowsTwoDashesIsTheFile)
{
    // The file is really called "--trace" and is passed by its bare name, since a full path would
    // not look like an option.
    script("--trace", kSmallScript);
    const Finished result = run({QStringLiteral("--virtual"), QStringLiteral("--"), QStringLiteral("--trace")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QString()); // "--trace" was the file, not the option
}

TEST_F(LptRun, StatusSetsWhatTheVirtualPortReads)
{
    // IF "=" 16: is BUSY active? BUSY is inverted on the wire, so a raw 0x00 means active.
    const QString file = script("if.par", "[1]\r\nCommand=GET_STAT\r\n[2]\r\nCommand=IF\r\nPar1=Result\r\nPar2==\r\n"
                                          "Par3=16\r\nPar4=STOP\r\n[3]\r\nCommand=SET_DATA\r\nPar1=1\r\n");
    // The two runs also cover both ways to give the value: as the next argument here, and after an
    // equals sign below.
    const Finished busy = run({QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--status"),
                               QStringLiteral("0x00"), file});
    EXPECT_EQ(busy.exitCode, 0);
    // BUSY is active, so IF goes to STOP and row 3 never writes.
    EXPECT_EQ(busy.out, QStringLiteral("1 in 0x379 0x00\n"));
    const Finished idle = run({QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--status=0x80"), file});
    EXPECT_EQ(idle.exitCode, 0);
    // In 0x80 bit 7 is set, so BUSY is not active and IF falls through. The rows take a
    // millisecond each: GET_STAT at 1, IF at 2, SET_DATA at 3.
    EXPECT_EQ(idle.out, QStringLiteral("1 in 0x379 0x80\n3 out 0x378 0x01\n"));
}

TEST_F(LptRun, RowErrorPrintsTheWindowsSentenceAfterTheFileAndExitsOne)
{
    const Finished failed =
        run({QStringLiteral("--virtual"), QStringLiteral("--trace"),
             script("bad.par", "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=SET_DATA\r\nPar1= \r\n"
                               "[3]\r\nCommand=SET_DATA\r\nPar1=1\r\n")});
    EXPECT_EQ(failed.exitCode, 1);
    // The reader drops the blank around a value, so the cell reads empty.
    EXPECT_EQ(failed.err, QStringLiteral("%1: Строка 2, Пар.1: «» — не число\n").arg(dir.filePath("bad.par")));
    // The access made before the bad row stays in the trace. Row 3 would have written 0x01, so its
    // absence shows that the run ended at row 2.
    EXPECT_EQ(failed.out, QStringLiteral("1 out 0x378 0x55\n"));
}

// A row of no known command does nothing; lptrun says so once, naming every such row, and runs as before.
TEST_F(LptRun, RowsOfNoKnownCommandAreNamedInOneWarning)
{
    // Row 1 differs from a known command only in its case, which is enough to make it unknown. Row
    // 3 is a word that is no command at all.
    const QString file = script("case.par", "[1]\r\nCommand=set_data\r\nPar1=85\r\n[2]\r\nCommand=SET_DATA\r\nPar1=1\r\n"
                                            "[3]\r\nCommand=PAUSE\r\n[4]\r\nCommand=STOP\r\n");
    const Finished ran = run({QStringLiteral("--virtual"), QStringLiteral("--trace"), file});
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(ran.err, QStringLiteral("lptrun: %1: rows 1, 3 hold no command of the twelve (the first: \"set_data\"), "
                                      "so they do nothing\n")
                           .arg(file));
    // The unknown row 1 still takes its millisecond, so row 2 writes at 2 and not at 1.
    EXPECT_EQ(ran.out, QStringLiteral("2 out 0x378 0x01\n"));
    // The counterpart: a script whose rows are all known must leave the error output empty.
    const Finished clean = run({QStringLiteral("--virtual"), script("clean.par", kSmallScript)});
    EXPECT_EQ(clean.err, QString());
}

TEST_F(LptRun, RunsThatDoNotEndExitThree)
{
    // WAIT and GOTO circle for ever, so only the limit can end this run. It counts virtual time,
    // so the test need not wait five seconds.
    const Finished endless = run({QStringLiteral("--virtual"), QStringLiteral("--max-ms"), QStringLiteral("5000"),
                                  script("loop.par", "[1]\r\nCommand=WAIT\r\nPar1=10\r\n[2]\r\nCommand=GOTO\r\nPar1=1\r\n")});
    EXPECT_EQ(endless.exitCode, 3);
    EXPECT_TRUE(endless.err.contains(QStringLiteral("did not end within 5000 ms"))) << endless.err.toStdString();

    // A WAIT the timer service cannot arm leaves the run without a next step.
    const QString stalled = script("stall.par", "[1]\r\nCommand=WAIT\r\nPar1=0\r\n[2]\r\nCommand=STOP\r\n");
    // The empty list is the run without --virtual, on the simulated port. Both ways of running
    // must notice the stall, and not hang or report success.
    for (const QStringList& mode : {QStringList{QStringLiteral("--virtual")}, QStringList{}}) {
        const Finished result = run(mode + QStringList{stalled});
        EXPECT_EQ(result.exitCode, 3) << mode.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("stalled before row 2"))) << result.err.toStdString();
    }
}

// The peak memory of one lptrun, in kilobytes.
long peakKilobytesOf(const QStringList& args)
{
    const ProgramResult result = runProgram({LPTRUN_PATH, argumentsOf(args), {}, {}, 120000});
    // The script measured here never ends by itself, so 3, the status of a run cut off by
    // --max-ms, is the expected one. Any other status gives -1, which the caller's checks for a
    // value above 0 turn into a failure.
    return result.exitCode == 3 ? result.peakKilobytes : -1;
}

TEST_F(LptRun, AnEndlessVirtualRunKeepsItsMemory)
{
    // The address sanitizer keeps freed memory aside for a while; that is not what is measured here.
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    // Set in the test's own environment, from which the child takes it, so it must come before
    // both runs. It is appended to keep the options already there.
    qputenv("ASAN_OPTIONS", sanitizer + ":quarantine_size_mb=0");
    const QString endless = script("endless.par", "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=GOTO\r\nPar1=1\r\n");
    const long afterASecond = peakKilobytesOf({QStringLiteral("--virtual"), QStringLiteral("--max-ms"), QStringLiteral("1000"), endless});
    const long afterAMillionRows = peakKilobytesOf({QStringLiteral("--virtual"), QStringLiteral("--max-ms"), QStringLiteral("2000000"), endless});
    // Put back before the assertions, because a failed ASSERT leaves the test at once and would
    // skip this line.
    qputenv("ASAN_OPTIONS", sanitizer);

    // Without these checks two failed runs, -1 and -1, would differ by 0 and pass the comparison
    // below.
    ASSERT_GT(afterASecond, 0);
    ASSERT_GT(afterAMillionRows, 0);
    // A million rows more; forty bytes a row would be 40 MB.
    EXPECT_LT(afterAMillionRows - afterASecond, 8 * 1024) << afterASecond << " KB, then " << afterAMillionRows << " KB";
}

TEST_F(LptRun, RealRunOnTheSimulatedPort)
{
    const Finished result = run({QStringLiteral("--trace"), script("small.par", kSmallScript)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Real time decides the stamp, so any number will do. The anchors still demand that this
    // access is the only output.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ out 0x378 0x55\\n$")).match(result.out).hasMatch())
        << result.out.toStdString();
}

TEST_F(LptRun, VerboseSaysWhetherTheRunHasRealTimePriority)
{
    const Finished result = run({QStringLiteral("--verbose"), script("small.par", kSmallScript)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Whether the priority is granted depends on the rights of the user and the machine, so either
    // sentence passes. The anchors allow no other line beside it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^lptrun: real-time priority: (granted, the whole program runs "
                                                  "real-time at priority \\d+|not granted \\(normal scheduling, "
                                                  "RLIMIT_RTPRIO \\w+\\))\\n$"))
                    .match(result.err)
                    .hasMatch())
        << result.err.toStdString();
}

TEST_F(LptRun, DriverThatCannotBeLoadedExitsTwo)
{
    // The script is a good one, so the port's name is the only reason left to fail.
    const Finished result = run({script("small.par", kSmallScript)}, {{"KELVO_LPT_PORT", "no-such-port"}});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QStringLiteral("lptrun: Cannot load input32.dll. This program will be terminated.")))
        << result.err.toStdString();
}

TEST_F(LptRun, ScriptThatCannotBeReadExitsTwo)
{
    // Four paths that exist in the wrong form or not at all: a missing file, a folder, a pipe and
    // an endless device. Each must be refused with the same status and the same opening words.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.par")));
    const QString pipe = dir.filePath(QStringLiteral("pipe.par"));
    // Nobody writes to this pipe, so a plain blocking open for reading would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString endless = dir.filePath(QStringLiteral("zero.par"));
    // /dev/zero has no end, so reading it until the end would never finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    for (const QString& file :
         {dir.filePath(QStringLiteral("missing.par")), dir.filePath(QStringLiteral("folder.par")), pipe, endless}) {
        const Finished result = run({QStringLiteral("--virtual"), file});
        EXPECT_EQ(result.exitCode, 2) << file.toStdString();
        // The reason after the file name differs from case to case and is left out of the
        // comparison.
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("lptrun: Cannot open file ") + file)) << result.err.toStdString();
    }
}

TEST_F(LptRun, WrongCommandLinesExitTwo)
{
    const QString file = script("small.par", kSmallScript);
    // In order: no file, an unknown option, --status without --virtual, a status of 256 that does
    // not fit in a byte, a limit that is no number, two files, and an option whose value is
    // missing.
    for (const QStringList& args :
         {QStringList{}, QStringList{QStringLiteral("--bogus"), file}, QStringList{QStringLiteral("--status"), QStringLiteral("1"), file},
          QStringList{QStringLiteral("--virtual"), QStringLiteral("--status"), QStringLiteral("256"), file},
          QStringList{QStringLiteral("--virtual"), QStringLiteral("--max-ms"), QStringLiteral("soon"), file},
          QStringList{QStringLiteral("--virtual"), file, file}, QStringList{QStringLiteral("--virtual"), QStringLiteral("--max-ms")}}) {
        const Finished result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.err.endsWith(QStringLiteral("Try 'lptrun --help'.\n"))) << result.err.toStdString();
    }
}

TEST_F(LptRun, PortsListsWhatTheDriverLibrarySeesUnderAHeader)
{
    const Finished result = run({QStringLiteral("--ports")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList rows = result.out.split(u'\n', Qt::SkipEmptyParts);
    // An ASSERT, since front() below needs a row to exist.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.front().startsWith(QStringLiteral("PORT  DEVICE"))) << result.out.toStdString();
    // Whatever this machine has: rows of a kind, or the fix of the row above.
    static const QRegularExpression row(QStringLiteral("^(hw|ftdi) +\\S+ +\\S+ +\\S|^ +fix: "));
    for (const QString& line : rows.mid(1))
        EXPECT_TRUE(row.match(line).hasMatch()) << line.toStdString();
    // The header alone means that no port was found; the note then goes to the error output and
    // the exit status stays 0.
    if (rows.size() == 1) {
        EXPECT_EQ(result.err, QStringLiteral("lptrun: the driver library sees no real port and no FTDI board\n"));
    }
}

TEST_F(LptRun, PortsTakesNoOtherArgument)
{
    // A script and another option are each refused, although both are valid without --ports.
    for (const QStringList& args : {QStringList{QStringLiteral("--ports"), script("small.par", kSmallScript)},
                                    QStringList{QStringLiteral("--ports"), QStringLiteral("--trace")}}) {
        const Finished result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("lptrun: --ports lists the ports the driver library sees")))
            << result.err.toStdString();
    }
}

TEST_F(LptRun, EmptyScriptEndsAtOnceWithANote)
{
    // The file can be read but holds only a comment line, so this is a note with status 0 and not
    // an error.
    const Finished result = run({QStringLiteral("--virtual"), script("empty.par", "; nothing yet\r\n")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains(QStringLiteral("holds no script rows"))) << result.err.toStdString();
}

TEST_F(LptRun, HelpDocumentsEveryOption)
{
    const Finished result = run({QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    // This list is kept by hand. Some options are looked up together with the placeholder of their
    // value, so a change from 0xNN or N in the help text fails here too.
    for (const char* word : {"--trace", "--virtual", "--status 0xNN", "--max-ms N", "--verbose", "--help", "KELVO_LPT_PORT",
                             "Exit status", "--ports"})
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(word))) << word;
}

} // namespace
