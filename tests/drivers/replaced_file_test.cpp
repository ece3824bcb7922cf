// A state file removed or replaced under its users: each notices at its first access once 100 ms have passed,
// says so once, goes on with the file at the path and writes its state into it, so that all agree again.
#include "driverfixture.h"
#include "fakeclock.h"
#include "drivers/sim/simport.h"
#include "platform/timers.h"
#include "port/registers.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

using platform::kNsPerMs;

const std::string kReplacedTold = "no longer names the state file in use";


class ReplacedUnderThePort : public DriverTest {
protected:
    void SetUp() override
    {
        inpout::Refusal refusal;
        port = inpout::SimPort::open(statePath(), refusal, kFakeClock);
        ASSERT_TRUE(port) << refusal.reason;
        port->out(DataPort, 0x21);
    }

    // The first access 99 ms after opening, then the one at 100 ms; what the port said at each.
    void accessAt99And100Ms()
    {
        testing::internal::CaptureStderr();
        fakeNowNs += 99 * kNsPerMs;
        port->out(ControlPort, 0x0C);
        toldAt99 = testing::internal::GetCapturedStderr();
        pathEmptyAt99 = ::access(statePath().c_str(), F_OK) != 0;
        testing::internal::CaptureStderr();
        fakeNowNs += 1 * kNsPerMs;
        port->out(ControlPort, 0x0D);
        toldAt100 = testing::internal::GetCapturedStderr();
    }

    std::unique_ptr<inpout::SimPort> port;
    std::string toldAt99;
    std::string toldAt100;
    bool pathEmptyAt99 = false;
};

TEST_F(ReplacedUnderThePort, ARemovedFileIsMadeAgainWithTheWholeLastState)
{
    ASSERT_EQ(lptsim({"set", "BUSY=0"}).exitCode, 0);
    port->in(StatusPort);
    ASSERT_EQ(::unlink(statePath().c_str()), 0);

    accessAt99And100Ms();

    EXPECT_EQ(toldAt99, "");
    EXPECT_TRUE(pathEmptyAt99);
    EXPECT_EQ(occurrences(toldAt100, kReplacedTold), 1u) << toldAt100;
    EXPECT_EQ(occurrences(toldAt100, "\n"), 1u) << toldAt100;
    EXPECT_EQ(lptsim({"show"}).out,
              "data    0x21\ncontrol 0x0D\nstatus  0xF8\nBUSY=0 ACK=1 PE=1 SLCT=1 ERROR=1\nloopback off\n");
}

TEST_F(ReplacedUnderThePort, ACopyRenamedOverItKeepsTheBenchsPinsAndGetsTheProgramsRegisters)
{
    const std::string copy = statePath() + ".copy";
    put(copy, contentOf(statePath()), 0600);
    {
        ScopedEnv onTheCopy("KELVO_LPT_SIM_FILE", copy.c_str());
        ASSERT_EQ(lptsim({"set", "ACK=0"}).exitCode, 0);
    }
    ASSERT_EQ(::rename(copy.c_str(), statePath().c_str()), 0);

    accessAt99And100Ms();

    EXPECT_EQ(toldAt99, "");
    EXPECT_EQ(occurrences(toldAt100, kReplacedTold), 1u) << toldAt100;
    EXPECT_EQ(lptsim({"show"}).out,
              "data    0x21\ncontrol 0x0D\nstatus  0x38\nBUSY=1 ACK=0 PE=1 SLCT=1 ERROR=1\nloopback off\n");
}

// Three programs: lptrun writing the data register, lptsim setting a pin on the file made anew after the old one
// was removed, and lptsim showing what both left.
TEST_F(DriverTest, ProgramsSplitByARemovedStateFileAgreeAgain)
{
    ProgramResult run;
    std::thread lptrun = startLoopingLptrun(run, "2000");
    ASSERT_EQ(::unlink(statePath().c_str()), 0);
    const ProgramResult set = lptsim({"set", "ACK=0"});
    ProgramResult shown = lptsim({"show"});
    for (int tries = 0; tries < 150 && shown.out.rfind("data    0x01\n", 0) != 0; ++tries) {
        usleep(10000);
        shown = lptsim({"show"});
    }
    lptrun.join();

    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(shown.out.substr(0, 13), "data    0x01\n") << shown.err;
    EXPECT_NE(shown.out.find("BUSY=1 ACK=0 PE=1"), std::string::npos) << shown.out;
    EXPECT_EQ(occurrences(run.err, kReplacedTold), 1u) << run.err;
    EXPECT_EQ(run.exitCode, 3) << run.err;
}

} // namespace
