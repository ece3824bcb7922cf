// lptrun --vcd, read back by two independent readers (sigrok-cli and GTKWave's vcd2fst), against the trace of
// the same run.
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/traceedges.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A generator (H 100, L 150, 0x55 <-> 0xAA) between two status reads, on a virtual port whose status is 0x50.
const QByteArray kGeneratorScript = "[1]\r\nCommand=GET_STAT\r\n"
                                    "[2]\r\nCommand=TRIGGER\r\nPar1=100\r\nPar2=150\r\nPar3=$55\r\nPar4=$FF\r\n"
                                    "[3]\r\nCommand=WAIT\r\nPar1=800\r\n"
                                    "[4]\r\nCommand=GET_STAT\r\n[5]\r\nCommand=STOP\r\n";

using Ran = ProgramText;

Ran run(const QString& program, const QStringList& args)
{
    return asText(runProgram({program.toStdString(), argumentsOf(args), {}, {}, 60000}));
}

// Each call writes the same name, script.par, so one folder holds one script at a time. The folder
// is removed with its QTemporaryDir, so dir has to outlive the run that reads the script.
QString scriptFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("script.par"));
    put(path, text);
    return path;
}

// What a program that has to succeed printed.
QString output(const QString& program, const QStringList& args)
{
    // ASSERT_ macros need a void function, so a failed program is only recorded here and the
    // caller goes on with whatever it printed.
    const Ran ran = run(program, args);
    EXPECT_EQ(ran.exitCode, 0) << program.toStdString() << ": " << ran.err.toStdString();
    return ran.out;
}

class VcdReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both tests of this fixture need all three tools, even though each uses only some of
        // them. GTEST_SKIP returns from SetUp, and the test body is then not run.
        for (const char* tool : {"sigrok-cli", "vcd2fst", "fst2vcd"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (Debian packages sigrok-cli and gtkwave; "
                                        "scripts/test.sh installs them)";
        const QString script = scriptFile(dir, kGeneratorScript);
        vcd = dir.filePath(QStringLiteral("out.vcd"));
        // One run gives both sides of the comparison: the trace on standard output and the VCD in
        // the file.
        trace = output(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--status"),
                                                     QStringLiteral("0x50"), QStringLiteral("--trace"),
                                                     QStringLiteral("--vcd"), vcd, script});
        // Guards against a comparison of two nearly empty records: a line at 802 lies past the
        // script's WAIT of 800. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(trace.contains(QStringLiteral("802 out 0x378 0x55"))) << trace.toStdString();
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder, run and trace.
    QTemporaryDir dir;
    QString vcd;
    QString trace;
};

TEST_F(VcdReaders, SigrokReadsTheEdgesAtTheTimesTheTraceShows)
{
    // sigrok-cli parses the file and writes what it understood as VCD again, so the edges compared
    // are its own reading.
    const VcdContent read =
        readVcd(output(QStringLiteral("sigrok-cli"), {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                                                      QStringLiteral("-O"), QStringLiteral("vcd")}));
    EXPECT_EQ(read.timescale, QStringLiteral("1us"));
    expectSameLevels(read, changesOfTrace(trace), "sigrok-cli");
}

TEST_F(VcdReaders, GtkwaveConvertsItWithTheEdgesAtTheTimesTheTraceShows)
{
    const QString fst = dir.filePath(QStringLiteral("out.fst"));
    // FST is a binary format, so a second tool has to turn it back into text for readVcd. This
    // call matters for its exit code check; the printed text is dropped.
    output(QStringLiteral("vcd2fst"), {vcd, fst});
    const VcdContent read = readVcd(output(QStringLiteral("fst2vcd"), {fst}));
    EXPECT_EQ(read.timescale, QStringLiteral("1us"));
    expectSameLevels(read, changesOfTrace(trace), "vcd2fst");
}

TEST(LptRunVcd, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts)
{
    QTemporaryDir dir;
    const QString script = scriptFile(dir, "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n");
    // With --trace a started run would print its output writes, which is what makes the empty
    // standard output below a proof.
    const Ran ran = run(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"),
                                                     QStringLiteral("/nonexistent/folder/out.vcd"), script});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.out, QString()); // nothing ran
    EXPECT_EQ(ran.err, QStringLiteral("lptrun: cannot write /nonexistent/folder/out.vcd: No such file or directory\n"));

    // The form with "=" passes an empty name; a bare --vcd would take the script's path as its
    // value.
    const Ran noName = run(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--vcd="), script});
    EXPECT_EQ(noName.exitCode, 2);
    EXPECT_TRUE(noName.err.startsWith(QStringLiteral("lptrun: --vcd needs a file name\n")));
}

// A device is never written, so it cannot fill up; the refusal says why, before the run.
TEST(LptRunVcd, ADeviceIsRefusedWithItsReason)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    const QString script = scriptFile(dir, "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n");
    // /dev/full opens without an error and fails only when written, so trying to open it would not
    // be enough to refuse it.
    const Ran ran = run(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"),
                                                     QStringLiteral("/dev/full"), script});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.out, QString());
    EXPECT_EQ(ran.err, QStringLiteral("lptrun: cannot write /dev/full: it is a device, not a regular file\n"));
}

} // namespace
