// The port's look at its state file: what happens to the file is seen at the next look, once, and a look while
// nothing happened says so; the kernel's ring behind it keeps working across the ways its poll can end.
#include "drivers/sim/filewatch.h"
#include "drivers/sim/readysignal.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/program.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct FileChange {
    const char* name;
    std::function<void(const std::string& path, int fd)> make;
};

void PrintTo(const FileChange& change, std::ostream* out)
{
    for (const char* c = change.name; *c; ++c)
        *out << (*c == ' ' ? '_' : *c);
}

class FileWatchSees : public testing::TestWithParam<FileChange> {};

TEST_P(FileWatchSees, AChangeOnceAndThenNothing)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("state")).toStdString();
    put(path, std::string(64, 'x'), 0600);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    inpout::FileWatch watch(fd);
    EXPECT_FALSE(watch.somethingHappened());
    GetParam().make(path, fd);
    EXPECT_TRUE(watch.somethingHappened());
    EXPECT_FALSE(watch.somethingHappened());
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, FileWatchSees,
    testing::Values(FileChange {"removed", [](const std::string& path, int) { ::unlink(path.c_str()); }},
                    FileChange {"replaced",
                                [](const std::string& path, int) {
                                    put(path + ".new", std::string(64, 'y'), 0600);
                                    ::rename((path + ".new").c_str(), path.c_str());
                                }},
                    FileChange {"renamed", [](const std::string& path,
                                              int) { ::rename(path.c_str(), (path + ".moved").c_str()); }},
                    FileChange {"truncated", [](const std::string& path, int) { ::truncate(path.c_str(), 0); }},
                    FileChange {"written", [](const std::string&, int fd) { ASSERT_EQ(::pwrite(fd, "z", 1, 0), 1); }},
                    FileChange {"made readable to others",
                                [](const std::string& path, int) { ::chmod(path.c_str(), 0644); }}),
    PrintedName());

// A pipe whose writes wake the signal; the ring's own cases are skipped where the kernel has no io_uring.
class ReadySignalTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        signal = std::make_unique<inpout::ReadySignal>(ends[0]);
        if (!signal->ringInUse())
            GTEST_SKIP() << "io_uring is not available here; the port asks its file watch with a system call";
    }
    void TearDown() override
    {
        signal.reset();
        ::close(ends[0]);
        ::close(ends[1]);
    }
    void wake(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            ASSERT_EQ(::write(ends[1], "w", 1), 1);
            char byte;
            ASSERT_EQ(::read(ends[0], &byte, 1), 1); // each write a wake-up of its own
        }
    }

    int ends[2] {-1, -1};
    std::unique_ptr<inpout::ReadySignal> signal;
};

TEST_F(ReadySignalTest, TellsAWakeUpOnceAndQuietAsNothing)
{
    EXPECT_FALSE(signal->maybeReady());
    wake();
    EXPECT_TRUE(signal->maybeReady());
    EXPECT_FALSE(signal->maybeReady());
    wake();
    EXPECT_TRUE(signal->maybeReady());
}

TEST_F(ReadySignalTest, MoreWakeUpsThanTheRingHoldsAreToldAndLaterOnesToo)
{
    wake(500);
    EXPECT_TRUE(signal->maybeReady());
    EXPECT_FALSE(signal->maybeReady());
    wake();
    EXPECT_TRUE(signal->maybeReady());
}

// The poll belongs to the thread that armed it and ends with it; the next look arms it again.
TEST_F(ReadySignalTest, APollWhoseThreadEndedIsArmedAgainByTheNextLook)
{
    signal.reset();
    std::thread([&] { signal = std::make_unique<inpout::ReadySignal>(ends[0]); }).join();
    EXPECT_TRUE(signal->maybeReady());
    EXPECT_FALSE(signal->maybeReady());
    wake();
    EXPECT_TRUE(signal->maybeReady());
}

// A forked child shares the ring's memory: it must not take the entries, so it always answers "maybe".
TEST_F(ReadySignalTest, AForkedChildLeavesTheRingToItsParent)
{
    const ChildOutcome child = runInChild([&] { return std::string(signal->maybeReady() ? "maybe" : "quiet"); });
    EXPECT_EQ(child.said, "maybe");
    EXPECT_FALSE(signal->maybeReady());
    wake();
    EXPECT_TRUE(signal->maybeReady());
}

} // namespace
