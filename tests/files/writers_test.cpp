// Every writer of the program (the script save, the diagram's export, lptrun --vcd) onto what may be at its
// target: a pipe, a device, a full disk, an older file with its own permissions, a chain of links.
#include "diagram/sigrok.h"
#include "files/scriptfile.h"
#include "files/vcdwriter.h"
#include "platform/errors.h"
#include "port/portrecorder.h"
#include "port/registers.h"
#include "tests/support/files.h"
#include "tests/files/smalldisk.h"
#include "tests/support/casenames.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The outcome in one shape for writers that report failure differently: an exception, a bool with
// an error text, or a process's exit code with its stderr. The tests can then judge them all
// alike.
struct Written {
    bool ok;
    QString message; // what the user is told when it failed
    QString details = {}; // shown below the message, where the message keeps a fixed text
};

struct Writer {
    const char* name;
    std::function<Written(const QString& target, const QTemporaryDir& scratch)> write;
    // Why the writer cannot run here (a program it needs is missing); empty when it can.
    std::function<QString()> unavailable = [] { return QString(); };
};

// GoogleTest finds this overload by argument-dependent lookup and names the writer in its output
// instead of dumping the bytes of the struct.
void PrintTo(const Writer& writer, std::ostream* out)
{
    *out << writer.name;
}

Written saveScript(const QString& target, const QTemporaryDir&)
{
    files::OpenedScript script;
    // A single STOP row is enough: the tests need a save whose content is neither empty nor equal
    // to the older file's.
    script.rows.push_back({QStringLiteral("STOP"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral(" "), QStringLiteral(" ")});
    // The save reports failure by throwing, so the exception is turned into a result here.
    // Otherwise it would leave the test body before the checks on the target ran.
    try {
        files::writeScriptFile(target, script, QString());
        return {true, {}};
    } catch (const platform::Exception& error) {
        return {false, error.message(), error.details()};
    }
}

// A recording of ten accesses, a millisecond apart, handed to one of the diagram's exports.
template <typename Export>
Written exportRecordingAs(Export exportTo)
{
    // The recorder takes its time from this variable through the lambda, so the recording does not
    // depend on the real clock. It is declared before the recorder because the lambda refers to
    // it.
    int64_t ns = 0;
    PortRecorder recorder([&ns] { return ns; }, 4096);
    // The clock advances after each access: the first is made at 0 ns, the last at 9'000'000 ns,
    // and the clock ends at 10'000'000 ns.
    for (int i = 0; i < 10; ++i, ns += 1'000'000)
        recorder.portAccessed(DataPort, uint8_t(i), true);
    QString error;
    const bool ok = exportTo(recorder, files::wholeRecording(recorder), error);
    return {ok, error};
}

Written exportRecording(const QString& target, const QTemporaryDir&)
{
    return exportRecordingAs([&](const PortRecorder& recorder, const files::ExportRange& range, QString& error) {
        return files::exportVcd(recorder, range, 1000, target, error);
    });
}

Written exportCsv(const QString& target, const QTemporaryDir&)
{
    return exportRecordingAs([&](const PortRecorder& recorder, const files::ExportRange& range, QString& error) {
        return files::exportCsv(recorder, range, target, error);
    });
}

Written exportSigrokSession(const QString& target, const QTemporaryDir&)
{
    return exportRecordingAs([&](const PortRecorder& recorder, const files::ExportRange& range, QString& error) {
        return diagram::sigrok::exportSession(recorder, range, 1000, target, error);
    });
}

// Passed as a function rather than a ready string, so the program is looked up in SetUp when a
// test runs, not while the parameter list is being built.
QString withoutSigrok()
{
    return diagram::sigrok::program().isEmpty()
               ? QStringLiteral("sigrok-cli is not installed (scripts/test.sh installs it)")
               : QString();
}

Written runWithVcd(const QString& target, const QTemporaryDir& scratch)
{
    // The script lives in the scratch directory because the tests compare the list of entries
    // beside the target, where it would count as a leftover.
    const QString script = scratch.filePath(QStringLiteral("run.par"));
    put(script, "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=WAIT\r\nPar1=10\r\n[3]\r\nCommand=STOP\r\n");
    // This writer is the real program in a process of its own. It inherits the umask set by a
    // test, and its stderr stands in for the message.
    const ProgramText lptrun = asText(runProgram({LPTRUN_PATH, argumentsOf({QStringLiteral("--virtual"), QStringLiteral("--vcd"), target, script})}));
    return {lptrun.exitCode == 0, lptrun.err};
}

// Runs each test below once per writer. The target lies in a directory that holds nothing but what
// the test put there, so an exact list of its entries also reveals temporary files.
class EveryWriter : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so a writer without its program
        // is reported as skipped and not as failed.
        if (const QString missing = GetParam().unavailable(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
    }
    Written write(const QString& target) { return GetParam().write(target, scratch); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Uses lstat, so a symbolic link is reported as a link and not as the file it leads to. A
    // missing entry gives 0, which equals none of the S_IF types and so fails the comparison.
    static mode_t typeOf(const QString& file)
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
    }
    // Unlike typeOf, this follows links. The mask 07777 keeps the set-id and sticky bits beside
    // the nine permission bits, so an unexpected one of those fails the comparison too.
    static mode_t permissionsOf(const QString& file)
    {
        struct stat status {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }
    // The refusal names the target and says what it is.
    void expectRefused(const QString& target, const Written& written, const char* what)
    {
        EXPECT_FALSE(written.ok);
        // The script save is told apart by its name in the parameter list, so renaming it there
        // would send it into the wrong branch here.
        if (QLatin1String(GetParam().name) == QLatin1String("ScriptSave"))
            EXPECT_EQ(written.message, QStringLiteral("Unable to write to ") + target);
        else
            EXPECT_TRUE(written.message.contains(QStringLiteral("it is %1, not a regular file").arg(QLatin1String(what))))
                << written.message.toStdString();
        expectTheReason(written, QStringLiteral("it is %1, not a regular file").arg(QLatin1String(what)));
    }
    // A save's message is the same whatever failed, so its reason comes as the details.
    static void expectTheReason(const Written& written, const QString& reason)
    {
        // Joined so that one search covers both places: the exports carry the reason in the
        // message, the script save in the details.
        const QString shown = written.message + u'\n' + written.details;
        EXPECT_TRUE(shown.contains(reason)) << shown.toStdString();
    }

    QTemporaryDir dir;
    QTemporaryDir scratch;
};

TEST_P(EveryWriter, RefusesAPipeEvenWithAReaderAndLeavesIt)
{
    const QString pipe = path("out.file");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer and hang the test. With the read end
    // open, a writer could open the pipe and write to it, so the refusal has to come from the
    // file's type and not from a missing reader.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    expectRefused(pipe, write(pipe), "a named pipe");
    ::close(reader);
    EXPECT_EQ(typeOf(pipe), mode_t(S_IFIFO));
    // The pipe must be the only entry: neither replaced nor joined by a temporary file.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("out.file")});
}

TEST_P(EveryWriter, RefusesADeviceAndLeavesIt)
{
    // A node of its own (the numbers of /dev/full), so that a writer that replaced it harms no real device.
    const QString device = path("full");
    // Making a device node needs privileges, so an ordinary user's run skips here instead of
    // failing.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here (they need root)";
    expectRefused(device, write(device), "a device");
    EXPECT_EQ(typeOf(device), mode_t(S_IFCHR));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("full")});
}

TEST_P(EveryWriter, KeepsTheOldFileOnAFullDisk)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallDisk::kUnavailable;
    const QString old = disk.path("old.file");
    // The older file has to be written before the disk is filled, as there would be no room for it
    // afterwards.
    put(old, "the older file, kept whole");
    disk.fill();
    // Listed after the filling, so that anything the filling itself put there is not taken for a
    // writer's leftover.
    const QStringList before = entriesOf(QFileInfo(old).path());

    const Written written = write(old);
    EXPECT_FALSE(written.ok);
    if (QLatin1String(GetParam().name) == QLatin1String("ScriptSave"))
        EXPECT_EQ(written.message, QStringLiteral("Unable to write to ") + old);
    else
        EXPECT_TRUE(written.message.contains(QStringLiteral("No space left on device"))) << written.message.toStdString();
    expectTheReason(written, QStringLiteral("No space left on device"));
    // The content survives only if the writer does not truncate the old file before the new
    // content is completely written.
    EXPECT_EQ(contentOf(old), QByteArray("the older file, kept whole"));
    EXPECT_EQ(entriesOf(QFileInfo(old).path()), before) << "a temporary file was left behind";
}

TEST_P(EveryWriter, KeepsTheOldFilesModeAndGivesANewOneTheUsualMode)
{
    const QString old = path("old.file");
    put(old, "older");
    // 0604 is a mode that the usual creation defaults would not give, so a writer that replaced
    // the file without carrying the mode over would show.
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0604), 0);
    ASSERT_TRUE(write(old).ok);
    EXPECT_EQ(permissionsOf(old), mode_t(0604));
    // Proves that the file was really written; an untouched file would pass the mode check as
    // well.
    EXPECT_NE(contentOf(old), QByteArray("older"));

    // With this umask a new file gets 0666 without 027, which is 0640. A temporary file created
    // with 0600 and merely renamed would fail the check. The umask belongs to the whole process,
    // so it is put back before the ASSERT below, which may leave the test early.
    const mode_t previous = ::umask(027);
    const Written fresh = write(path("new.file"));
    ::umask(previous);
    ASSERT_TRUE(fresh.ok) << fresh.message.toStdString();
    EXPECT_EQ(permissionsOf(path("new.file")), mode_t(0640));
}

TEST_P(EveryWriter, FollowsAChainOfLinksToAMissingFile)
{
    // Both link targets are relative and resolve in the directory of the link: chain.file leads to
    // link2.file, which leads to missing.file. Resolving only one step would replace link2.file.
    ASSERT_EQ(::symlink("link2.file", QFile::encodeName(path("chain.file")).constData()), 0);
    ASSERT_EQ(::symlink("missing.file", QFile::encodeName(path("link2.file")).constData()), 0);
    const Written written = write(path("chain.file"));
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    // Both links must still be links afterwards, and the new regular file must appear at the end
    // of the chain.
    EXPECT_EQ(typeOf(path("chain.file")), mode_t(S_IFLNK));
    EXPECT_EQ(typeOf(path("link2.file")), mode_t(S_IFLNK));
    EXPECT_EQ(typeOf(path("missing.file")), mode_t(S_IFREG));
    EXPECT_FALSE(contentOf(path("missing.file")).isEmpty());
}

// A new writer needs only an entry here to go through all the tests above. The third member is
// given only where a writer may be unable to run.
INSTANTIATE_TEST_SUITE_P(Files, EveryWriter,
                         ::testing::Values(Writer{"ScriptSave", saveScript}, Writer{"DiagramExport", exportRecording},
                                           Writer{"DiagramCsv", exportCsv},
                                           Writer{"DiagramSigrokSession", exportSigrokSession, withoutSigrok},
                                           Writer{"LptrunVcd", runWithVcd}),
                         PrintedName());

} // namespace
