// Users of one state file never wait for each other, except on the locked access behind another user's lock,
// and there only once.
#include "driverfixture.h"
#include "drivers/sim/simport.h"
#include "fakeclock.h"
#include "otheruser.h"
#include "platform/timers.h"
#include "port/registers.h"
#include "tests/support/casenames.h"

namespace {

using platform::kNsPerMs;

// Ports opened here run on the fake clock, so tests can count naps and measure waits without real
// time passing. For the locked access, a lock-free port is opened first and kept, and a foreign
// SIGBUS handler is then put over its guard, so that ports opened later fall back.
class PortsOnAFakeClock : public DriverTest {
protected:
    // On the locked access: opened once the host has replaced the guard the first port installed.
    std::unique_ptr<inpout::SimPort> open(bool locked)
    {
        // The inner call passes false, so it goes no deeper. Once foreignHandler is set, further
        // calls skip this, and both users in a test share the one replacement.
        if (locked && !foreignHandler) {
            guardInstaller = open(false);
            foreignHandler.emplace();
        }
        inpout::Refusal refusal;
        auto port = inpout::SimPort::open(statePath(), refusal, kFakeClock);
        EXPECT_TRUE(port) << refusal.reason;
        return port;
    }

    std::unique_ptr<inpout::SimPort> guardInstaller;
};

class TwoUsers : public PortsOnAFakeClock, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoUsers, OfOneStateFileAccessItWithoutWaitingOrWarning)
{
    testing::internal::CaptureStderr();
    const auto first = open(GetParam());
    const auto second = open(GetParam());
    const std::string openedTold = testing::internal::GetCapturedStderr();
    // Counted from here, so that naps during opening do not matter.
    napsTaken = 0;
    testing::internal::CaptureStderr();
    bool seen = true;
    // Each round crosses both ways: the first user writes data for the second, the second writes
    // control for the first. Values stay below 100, so the byte casts lose nothing.
    for (int i = 0; i < 100; ++i) {
        first->out(DataPort, static_cast<uint8_t>(i));
        seen = seen && second->in(DataPort) == i;
        second->out(ControlPort, static_cast<uint8_t>(i));
        seen = seen && first->in(ControlPort) == i;
    }
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(seen);
    EXPECT_EQ(napsTaken, 0);
    EXPECT_EQ(told, "");
    EXPECT_EQ(occurrences(openedTold, "\n"), GetParam() ? 2u : 0u) << openedTold; // each says it falls back
}

INSTANTIATE_TEST_SUITE_P(Drivers, TwoUsers, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "OnTheLockedAccess" : "LockFree");
});

TEST_F(PortsOnAFakeClock, OnceABlockedAccessHasWaitedAndGoneOnTheNextOnesDoNotWait)
{
    const auto port = open(true);
    // Holds the lock to the end of the test, so the two later accesses meet it as well.
    const OtherUser stuck(statePath(), inpout::kAccessLockByte, inpout::LockKind::Exclusive);
    testing::internal::CaptureStderr();
    const int64_t start = fakeNowNs;
    port->out(DataPort, 0x22);
    const int64_t waited = fakeNowNs - start;
    const int napsOfTheFirst = napsTaken;
    port->out(DataPort, 0x33);
    const uint16_t data = port->in(DataPort);
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_GE(waited, inpout::kAccessLockWaitMs * kNsPerMs);
    // An unchanged count proves that neither the second write nor the read napped.
    EXPECT_EQ(napsTaken, napsOfTheFirst);
    EXPECT_EQ(data, 0x33);
    EXPECT_EQ(occurrences(told, "\n"), 1u) << told;
}

} // namespace
