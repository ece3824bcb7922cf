// lptrun out of memory while it reads its script: the message names the file, and the exit status is 2.
#include "tests/support/files.h"
#include "tests/files/littlememory.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(LptRunMemory, AScriptTooLargeForTheMemoryLeftExitsTwoNamingTheFile)
{
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << kNoAddressSpaceLimit;
    QTemporaryDir dir;
    const QString endless = dir.filePath(QStringLiteral("endless.par"));
    put(endless, "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=GOTO\r\nPar1=1\r\n");
    const QString big = dir.filePath(QStringLiteral("big.par"));
    putSparse(big, 200 * 1024 * 1024);

    // What a running lptrun takes: reading the script comes before all of it.
    rlim_t inUse = 0;
    {
        RunningProgram running({LPTRUN_PATH, argumentsOf({QStringLiteral("--virtual"), QStringLiteral("--trace"), endless})});
        ASSERT_FALSE(running.readOut(20000).empty());
        inUse = addressSpaceOf(QStringLiteral("/proc/%1/status").arg(running.pid()));
    }
    ASSERT_GT(inUse, 0u);

    Program lptrun{LPTRUN_PATH, argumentsOf({QStringLiteral("--virtual"), big})};
    lptrun.addressSpaceBytes = inUse + kHeadroomBytes;
    const ProgramResult result = runProgram(lptrun);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(QString::fromStdString(result.err),
              QStringLiteral("lptrun: Cannot open file %1: out of memory\n").arg(big));
}

} // namespace
