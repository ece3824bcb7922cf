// lptrun --vcd, read back by two independent readers (sigrok-cli and GTKWave's vcd2fst), against the trace of
// the same run.
#include "tests/support/vcdchanges.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <set>

namespace {

// A generator (H 100, L 150, 0x55 <-> 0xAA) between two status reads, on a virtual port whose status is 0x50.
const QByteArray kGeneratorScript = "[1]\r\nCommand=GET_STAT\r\n"
                                    "[2]\r\nCommand=TRIGGER\r\nPar1=100\r\nPar2=150\r\nPar3=$55\r\nPar4=$FF\r\n"
                                    "[3]\r\nCommand=WAIT\r\nPar1=800\r\n"
                                    "[4]\r\nCommand=GET_STAT\r\n[5]\r\nCommand=STOP\r\n";

const QStringList kWires{"D0",     "D1",    "D2",   "D3",      "D4",     "D5",   "D6", "D7",  "nSTROBE",
                         "nAUTOFD", "nINIT", "nSLCTIN", "nERROR", "SLCT", "PE", "nACK", "BUSY"};

struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

Ran run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " did not finish";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString scriptFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("script.par"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// What a program that has to succeed printed.
QString output(const QString& program, const QStringList& args)
{
    const Ran ran = run(program, args);
    EXPECT_EQ(ran.exitCode, 0) << program.toStdString() << ": " << ran.err.toStdString();
    return ran.out;
}

// The wires' changes as the trace lines "<ms> out|in 0x37N 0xVV" tell them, in microseconds.
std::map<QString, std::vector<VcdChange>> changesOfTrace(const QString& trace)
{
    std::map<QString, std::vector<VcdChange>> changes;
    auto set = [&](const QString& wire, int64_t us, bool high) {
        auto& list = changes[wire];
        const char level = high ? '1' : '0';
        if (list.empty() || list.back().level != level)
            list.push_back({us, level});
    };
    for (const QString& line : trace.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        const int64_t us = f[0].toLongLong() * 1000;
        const int address = f[2].toInt(nullptr, 16);
        const int value = f[3].toInt(nullptr, 16);
        if (f[1] == u"out" && address == 0x378)
            for (int bit = 0; bit < 8; ++bit)
                set(kWires[bit], us, value >> bit & 1);
        else if (f[1] == u"out" && address == 0x37A)
            // On the pins control bits 0, 1 and 3 are inverted.
            for (int bit = 0; bit < 4; ++bit)
                set(kWires[8 + bit], us, (value >> bit & 1) != (bit != 2));
        else if (f[1] == u"in" && address == 0x379) {
            // Status register bits 3..6 are the lines; BUSY reads inverted in bit 7.
            for (int bit = 0; bit < 4; ++bit)
                set(kWires[12 + bit], us, value >> (3 + bit) & 1);
            set(QStringLiteral("BUSY"), us, !(value & 0x80));
        }
    }
    return changes;
}

// The same levels from the first known one on, at every moment where either side changes.
void expectSameLevels(const VcdContent& read, const std::map<QString, std::vector<VcdChange>>& expected,
                      const char* reader)
{
    EXPECT_EQ(read.wires.size(), 17) << reader;
    for (const QString& wire : kWires) {
        SCOPED_TRACE(std::string(reader) + " " + wire.toStdString());
        ASSERT_TRUE(expected.count(wire)) << "the run never set this line";
        const auto& want = expected.at(wire);
        ASSERT_TRUE(read.changes.count(wire));
        const auto& got = read.changes.at(wire);
        std::set<int64_t> moments;
        for (const auto& c : want)
            moments.insert(c.us);
        for (const auto& c : got)
            if (c.us >= want.front().us)
                moments.insert(c.us);
        for (int64_t us : moments)
            EXPECT_EQ(levelAt(got, us), levelAt(want, us)) << "at " << us << " us";
        EXPECT_GT(read.lastTime, want.back().us) << "the file's end stamp follows its last change";
    }
}

class VcdReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"sigrok-cli", "vcd2fst", "fst2vcd"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (Debian packages sigrok-cli and gtkwave; "
                                        "scripts/test.sh installs them)";
        const QString script = scriptFile(dir, kGeneratorScript);
        vcd = dir.filePath(QStringLiteral("out.vcd"));
        trace = output(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--status"),
                                                     QStringLiteral("0x50"), QStringLiteral("--trace"),
                                                     QStringLiteral("--vcd"), vcd, script});
        ASSERT_TRUE(trace.contains(QStringLiteral("802 out 0x378 0x55"))) << trace.toStdString();
    }

    QTemporaryDir dir;
    QString vcd;
    QString trace;
};

TEST_F(VcdReaders, SigrokReadsTheEdgesAtTheTimesTheTraceShows)
{
    const VcdContent read =
        readVcd(output(QStringLiteral("sigrok-cli"), {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                                                      QStringLiteral("-O"), QStringLiteral("vcd")}));
    EXPECT_EQ(read.timescale, QStringLiteral("1us"));
    expectSameLevels(read, changesOfTrace(trace), "sigrok-cli");
}

TEST_F(VcdReaders, GtkwaveConvertsItWithTheEdgesAtTheTimesTheTraceShows)
{
    const QString fst = dir.filePath(QStringLiteral("out.fst"));
    output(QStringLiteral("vcd2fst"), {vcd, fst});
    const VcdContent read = readVcd(output(QStringLiteral("fst2vcd"), {fst}));
    EXPECT_EQ(read.timescale, QStringLiteral("1us"));
    expectSameLevels(read, changesOfTrace(trace), "vcd2fst");
}

TEST(LptRunVcd, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts)
{
    QTemporaryDir dir;
    const QString script = scriptFile(dir, "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n");
    const Ran ran = run(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"),
                                                     QStringLiteral("/nonexistent/folder/out.vcd"), script});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.out, QString()); // nothing ran
    EXPECT_EQ(ran.err, QStringLiteral("lptrun: cannot write /nonexistent/folder/out.vcd: No such file or directory\n"));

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
    const Ran ran = run(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"),
                                                     QStringLiteral("/dev/full"), script});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.out, QString());
    EXPECT_EQ(ran.err, QStringLiteral("lptrun: cannot write /dev/full: it is a device, not a regular file\n"));
}

} // namespace
