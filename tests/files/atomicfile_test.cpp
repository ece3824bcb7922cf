// The atomic writer's own choices: the part file a streaming writer leaves in sight, and the links it follows.
#include "files/atomicfile.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using files::AtomicFile;

// Each test gets a fresh temporary folder, so entries() shows exactly what the test and the writer
// left there, hidden names included.
class AtomicFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList entries() const { return entriesOf(dir.path()); }

    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, APartFileHoldsWhatIsWrittenUntilItTakesTheTargetsPlace)
{
    put(path("k.vcd"), "older");
    {
        AtomicFile file(path("k.vcd"), AtomicFile::Staging::PartFile);
        ASSERT_TRUE(file.open()) << file.error().toStdString();
        ASSERT_TRUE(file.write("newer", 5));
        // Read back while the writer is still open: written bytes must reach the part file at once
        // and not wait in a buffer for commit.
        EXPECT_EQ(contentOf(path("k.vcd.part")), QByteArray("newer"));
        EXPECT_EQ(contentOf(path("k.vcd")), QByteArray("older"));
        ASSERT_TRUE(file.commit()) << file.error().toStdString();
    }
    // Checked after the writer is destroyed, so neither commit nor the destructor may leave a
    // second name behind.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("k.vcd")});
    EXPECT_EQ(contentOf(path("k.vcd")), QByteArray("newer"));
}

TEST_F(AtomicFileTest, AFileNotCommittedLeavesTheTargetAndNoPartFile)
{
    put(path("k.vcd"), "older");
    {
        // The block ends without a commit, so the destructor has to remove the part file and leave
        // the target as it was.
        AtomicFile file(path("k.vcd"), AtomicFile::Staging::PartFile);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half", 4));
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("k.vcd")});
    EXPECT_EQ(contentOf(path("k.vcd")), QByteArray("older"));
}

TEST_F(AtomicFileTest, ALeftoverPartFileIsReplacedButAPipeOfThatNameIsNot)
{
    // An ordinary file under the part name does not block a new write; its old bytes must not show
    // up in the result.
    put(path("k.vcd.part"), "left by a killed run");
    AtomicFile file(path("k.vcd"), AtomicFile::Staging::PartFile);
    ASSERT_TRUE(file.open()) << file.error().toStdString();
    ASSERT_TRUE(file.write("x", 1));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contentOf(path("k.vcd")), QByteArray("x"));

    // A write-only open of a pipe normally blocks until a reader appears, so the writer has to
    // notice the pipe and refuse it instead of waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("p.vcd.part")).constData(), 0600), 0);
    AtomicFile refused(path("p.vcd"), AtomicFile::Staging::PartFile);
    EXPECT_FALSE(refused.open());
    EXPECT_EQ(refused.error(), path("p.vcd.part") + QStringLiteral(" is a named pipe, not a regular file"));
    struct stat status {};
    // Looks at the name itself without following links, to show that the refusal neither deleted
    // nor replaced the pipe.
    ASSERT_EQ(::lstat(QFile::encodeName(path("p.vcd.part")).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(AtomicFileTest, ALoopOfLinksIsRefusedWithTheSystemsReason)
{
    // The two links point at each other, so following them never reaches a file; the expected text
    // is the system's own for that error.
    ASSERT_EQ(::symlink("b.par", QFile::encodeName(path("a.par")).constData()), 0);
    ASSERT_EQ(::symlink("a.par", QFile::encodeName(path("b.par")).constData()), 0);
    AtomicFile file(path("a.par"));
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.error(), QStringLiteral("Too many levels of symbolic links"));
}

TEST_F(AtomicFileTest, AbsoluteAndRelativeLinksAreFollowedFromTheirOwnFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    put(path("sub/real.par"), "old");
    // The chain is far.par, then sub/near.par by an absolute link, then real.par by a relative
    // one. The last step must resolve inside sub; taken from the folder of far.par, it would name
    // a file that does not exist.
    ASSERT_EQ(::symlink("real.par", QFile::encodeName(path("sub/near.par")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("sub/near.par")).constData(),
                        QFile::encodeName(path("far.par")).constData()),
              0);
    AtomicFile file(path("far.par"));
    ASSERT_TRUE(file.open()) << file.error().toStdString();
    EXPECT_EQ(file.target(), QFile::encodeName(path("sub/real.par")));
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contentOf(path("sub/real.par")), QByteArray("new"));
}

} // namespace
