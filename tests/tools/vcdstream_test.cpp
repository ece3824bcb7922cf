// lptrun --vcd while the run goes on: the file streams to FILE.part, a stop signal finishes it and puts it in
// place, a killed run leaves the older file alone, and the script itself is never the output.
#include "tests/support/files.h"
#include "tests/support/casenames.h"
#include "tests/support/program.h"
#include "tests/support/vcdchanges.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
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
        lptrun.emplace(Program{LPTRUN_PATH, argumentsOf({QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"),
                                                         path("k.vcd"), file("endless.par", kEndless)}),
                               {}, dir.path().toStdString()});
        ASSERT_TRUE(lptrun->started());
        static const QRegularExpression lastLine(QStringLiteral("(\\d+) out [^\\n]*\\n$"));
        QByteArray seen;
        for (;;) {
            const std::string more = lptrun->readOut(20000);
            ASSERT_FALSE(more.empty()) << "lptrun printed no trace: " << seen.right(200).toStdString();
            seen += QByteArray::fromStdString(more);
            const QRegularExpressionMatch match = lastLine.match(QString::fromLatin1(seen.right(100)));
            if (match.hasMatch() && match.captured(1).toLongLong() > ms)
                return;
            seen = seen.right(100);
        }
    }

    QTemporaryDir dir;
    std::optional<RunningProgram> lptrun;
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
    ASSERT_EQ(::kill(lptrun->pid(), GetParam().signal), 0);
    const ProgramResult stopped = lptrun->finish();
    EXPECT_EQ(stopped.signal, 0);
    EXPECT_EQ(stopped.exitCode, GetParam().exitCode) << stopped.err;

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
    ASSERT_EQ(::kill(lptrun->pid(), SIGKILL), 0);
    lptrun->finish();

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
    lptrun.emplace(Program{LPTRUN_PATH, argumentsOf({QStringLiteral("--vcd"), path("k.vcd"), file("endless.par", kEndless)}),
                           privateSimulatedPort(dir.path())});
    ASSERT_TRUE(lptrun->started());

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
    ASSERT_EQ(::kill(lptrun->pid(), SIGTERM), 0);
    const ProgramResult stopped = lptrun->finish();
    EXPECT_EQ(stopped.signal, 0);
    EXPECT_EQ(stopped.exitCode, 143) << stopped.err;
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
        const ProgramText run = asText(runProgram(
            {LPTRUN_PATH, argumentsOf({QStringLiteral("--virtual"), QStringLiteral("--trace"), QStringLiteral("--vcd"), output, script})}));
        EXPECT_EQ(run.exitCode, 2) << output.toStdString();
        EXPECT_EQ(run.out, QString()) << "the run started";
        EXPECT_EQ(run.err,
                  QStringLiteral("lptrun: --vcd %1 names the script file itself; it is not overwritten\n").arg(output));
    }
    EXPECT_EQ(contentOf(script), kEndless);
}

} // namespace
