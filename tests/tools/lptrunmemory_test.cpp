// lptrun out of memory while it reads its script: the message names the file, and the exit status is 2.
#include "tests/files/filebytes.h"
#include "tests/files/littlememory.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

TEST(LptRunMemory, AScriptTooLargeForTheMemoryLeftExitsTwoNamingTheFile)
{
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << kNoAddressSpaceLimit;
    QTemporaryDir dir;
    const QString endless = dir.filePath(QStringLiteral("endless.par"));
    put(endless, "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=GOTO\r\nPar1=1\r\n");
    const QString big = dir.filePath(QStringLiteral("big.par"));
    {
        QFile file(big); // sparse: it takes no room on the disk, but reading it takes 200 MB
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(200 * 1024 * 1024));
    }

    // What a running lptrun takes: reading the script comes before all of it.
    QProcess running;
    running.start(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), QStringLiteral("--trace"), endless});
    ASSERT_TRUE(running.waitForReadyRead(20000));
    const rlim_t inUse = addressSpaceOf(QStringLiteral("/proc/%1/status").arg(running.processId()));
    running.kill();
    running.waitForFinished(20000);
    ASSERT_GT(inUse, 0u);

    QProcess lptrun;
    lptrun.setChildProcessModifier([inUse] {
        const rlimit limit{inUse + kHeadroomBytes, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    lptrun.start(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--virtual"), big});
    ASSERT_TRUE(lptrun.waitForFinished(20000));
    EXPECT_EQ(lptrun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lptrun.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(lptrun.readAllStandardError()),
              QStringLiteral("lptrun: Cannot open file %1: out of memory\n").arg(big));
}

} // namespace
