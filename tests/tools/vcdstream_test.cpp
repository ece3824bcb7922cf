// lptrun --vcd while the run goes on: the file streams to FILE.part, a stop signal finishes it and puts it in
// place, a killed run leaves the older file alone, and the script itself is never the output.
#include "tests/files/filebytes.h"
#include "tests/support/casenames.h"
#include "tests/support/vcdchanges.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Endless: D0 and D1 change every 10 ms or so.
const QByteArray kEndless = "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=WAIT\r\nPar1=10\r\n"
                            "[3]\r\nCommand=SET_DATA\r\nPar1=2\r\n[4]\r\nCommand=WAIT\r\nPar1=10\r\n"
                            "[5]\r\nCommand=GOTO\r\nPar1=1\r\n";

class VcdStream : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString file(const char* name, const QByteArray& bytes) const
    {
        put(path(name), bytes);
        return path(name);
    }

    // Starts an endless virtual run that traces and writes k.vcd, and reads its trace until the run's clock has
    // passed ms: by then the file has been flushed for every second before.
    void startEndlessRun(int64_t ms)
    {
        lptrun.setWorkingDirectory(dir.path());
        lptrun.start(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"),
                                                   path("k.vcd"), file("endless.par", kEndless)});
        ASSERT_TRUE(lptrun.waitForStarted(10000));
        static const QRegularExpression lastLine(QStringLiteral("(\\d+) out [^\\n]*\\n$"));
        QByteArray seen;
        for (;;) {
            ASSERT_TRUE(lptrun.waitForReadyRead(20000)) << "lptrun printed no trace: " << seen.right(200).toStdString();
            seen += lptrun.readAllStandardOutput();
            const QRegularExpressionMatch match = lastLine.match(QString::fromLatin1(seen.right(100)));
            if (match.hasMatch() && match.captured(1).toLongLong() > ms)
                return;
            seen = seen.right(100);
        }
    }

    QTemporaryDir dir;
    QProcess lptrun;
};

struct StopSignal {
    const char* name;
    int signal;
    int exitCode;
};

void PrintTo(const StopSignal& c, std::ostream* out)
{
    *out << c.name;
}

class StoppedRun : public VcdStream, public ::testing::WithParamInterface<StopSignal> {};

TEST_P(StoppedRun, EndsTheRunWithTheFinalTimeAndPutsTheFileInPlace)
{
    put(path("k.vcd"), "older");
    startEndlessRun(3000);
    ASSERT_EQ(::kill(pid_t(lptrun.processId()), GetParam().signal), 0);
    ASSERT_TRUE(lptrun.waitForFinished(20000));
    EXPECT_EQ(lptrun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lptrun.exitCode(), GetParam().exitCode) << lptrun.readAllStandardError().toStdString();

    EXPECT_FALSE(QFile::exists(path("k.vcd.part")));
    const QString text = QString::fromLatin1(contentOf(path("k.vcd")));
    ASSERT_TRUE(text.startsWith(QStringLiteral("$version Kelvo LPT $end\n"))) << text.left(100).toStdString();
    const VcdContent read = readVcd(text);
    ASSERT_FALSE(read.changes.at(QStringLiteral("D0")).empty());
    // The file ends with a time stamp after its last change, so no reader drops that change.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n#\\d+\\n$")).match(text).hasMatch()) << text.right(60).toStdString();
    EXPECT_GT(read.lastTime, read.changes.at(QStringLiteral("D0")).back().us);
    EXPECT_GT(read.lastTime, 3'000'000);
}

INSTANTIATE_TEST_SUITE_P(LptRun, StoppedRun,
                         ::testing::Values(StopSignal{"SIGINT", SIGINT, 130}, StopSignal{"SIGTERM", SIGTERM, 143},
                                           StopSignal{"SIGHUP", SIGHUP, 129}),
                         PrintedName());

TEST_F(VcdStream, AKilledRunLeavesTheOlderFileAndWhatWasFlushedInThePartFile)
{
    put(path("k.vcd"), "older");
    startEndlessRun(2000);
    ASSERT_EQ(::kill(pid_t(lptrun.processId()), SIGKILL), 0);
    ASSERT_TRUE(lptrun.waitForFinished(20000));

    EXPECT_EQ(contentOf(path("k.vcd")), QByteArray("older"));
    QByteArray part = contentOf(path("k.vcd.part"));
    part.truncate(part.lastIndexOf('\n') + 1); // the last flush may have ended in the middle of a line
    const VcdContent read = readVcd(QString::fromLatin1(part));
    ASSERT_EQ(read.wires.size(), 17);
    // The whole first second at least: D0 changes every 22 ms or so.
    const std::vector<VcdChange>& d0 = read.changes.at(QStringLiteral("D0"));
    ASSERT_FALSE(d0.empty());
    EXPECT_GE(d0.back().us, 950'000);
    EXPECT_GT(d0.size(), 80u);
}

// On the driver's port under the real timers: the file is flushed while the run goes on, and SIGTERM finishes it.
TEST_F(VcdStream, ARealRunFlushesAsItGoesAndFinishesTheFileOnSigterm)
{
    const int changes = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(changes, 0);
    ASSERT_GE(::inotify_add_watch(changes, QFile::encodeName(dir.path()).constData(), IN_MODIFY), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVO_LPT_PORT"), QStringLiteral("sim"));
    environment.insert(QStringLiteral("KELVO_LPT_SIM_FILE"), path("sim-port"));
    lptrun.setProcessEnvironment(environment);
    lptrun.start(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--vcd"), path("k.vcd"), file("endless.par", kEndless)});
    ASSERT_TRUE(lptrun.waitForStarted(10000));

    // The first write to k.vcd.part is the run's first flush.
    bool flushed = false;
    while (!flushed) {
        pollfd ready{changes, POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "k.vcd.part was never written";
        alignas(inotify_event) char events[4096];
        const ssize_t size = ::read(changes, events, sizeof events);
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            flushed = flushed || (event->len > 0 && std::strcmp(event->name, "k.vcd.part") == 0);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(changes);
    EXPECT_TRUE(contentOf(path("k.vcd.part")).startsWith("$version Kelvo LPT $end\n"));
    ASSERT_EQ(::kill(pid_t(lptrun.processId()), SIGTERM), 0);
    ASSERT_TRUE(lptrun.waitForFinished(20000));
    EXPECT_EQ(lptrun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lptrun.exitCode(), 143) << lptrun.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(path("k.vcd.part")));
    const QString text = QString::fromLatin1(contentOf(path("k.vcd")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n#\\d+\\n$")).match(text).hasMatch()) << text.right(60).toStdString();
}

TEST_F(VcdStream, TheScriptItselfIsNeverTheOutput)
{
    const QString script = file("s.par", kEndless);
    ASSERT_EQ(::symlink("s.par", QFile::encodeName(path("link.vcd")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(script).constData(), QFile::encodeName(path("hard.vcd")).constData()), 0);
    for (const QString& output : {script, path("link.vcd"), path("hard.vcd")}) {
        QProcess run;
        run.start(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"), output, script});
        ASSERT_TRUE(run.waitForFinished(20000));
        EXPECT_EQ(run.exitCode(), 2) << output.toStdString();
        EXPECT_EQ(run.readAllStandardOutput(), QByteArray()) << "the run started";
        EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()),
                  QStringLiteral("lptrun: --vcd %1 names the script file itself; it is not overwritten\n").arg(output));
    }
    EXPECT_EQ(contentOf(script), kEndless);
}

} // namespace
