// The mapped state file and its SIGBUS guard: a cut under the mapping is survived, a host that replaces the guard
// gets the locked access instead, and the two kinds of users never undo each other's changes.
#include "driverfixture.h"
#include "fakeclock.h"
#include "drivers/sim/busguard.h"
#include "drivers/sim/lockedaccess.h"
#include "drivers/sim/mappedaccess.h"
#include "drivers/sim/simport.h"
#include "platform/timers.h"
#include "port/registers.h"
#include "tests/support/casenames.h"

#include <atomic>
#include <thread>
#include <unistd.h>

namespace {

using platform::kNsPerMs;

// The tests tell the port's two reports apart by these fragments: falling back to the locked
// access, and finding the state file damaged. They are counted, so a report made twice fails as
// well as one left out.
const std::string kFallbackTold = "SIGBUS is not handled by the port's guard";
const std::string kDamageTold = "was cut short or overwritten while in use";


TEST_F(DriverTest, AHostThatReplacedTheGuardGetsTheLockedAccessAndSurvivesACut)
{
    InpoutLibrary& port = loadDriverOnTheLockedAccess();
    EXPECT_EQ(occurrences(loadErrors, kFallbackTold), 1u) << loadErrors;
    EXPECT_NE(loadErrors.find(statePath()), std::string::npos) << loadErrors;
    // Written before the cut and only read after it, so 0x0B must come from the state the port
    // remembers, not from the emptied file.
    port.Out32(ControlPort, 0x0B);

    ASSERT_EQ(::truncate(statePath().c_str(), 0), 0);
    testing::internal::CaptureStderr();
    port.Out32(DataPort, 0x5A);
    const uint16_t control = port.Inp32(ControlPort);
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(control, 0x0B);
    EXPECT_EQ(occurrences(told, kDamageTold), 1u) << told;
    // The first two lines of show are 13 characters each with their line ends, hence 26.
    EXPECT_EQ(lptsim({"show"}).out.substr(0, 26), "data    0x5A\ncontrol 0x0B\n");
}

// The port takes its time from the fake clock, so its periodic looks at the guard and the file
// fall due only when a test moves fakeNowNs.
class PortOnAFakeClock : public DriverTest {
protected:
    std::unique_ptr<inpout::SimPort> open()
    {
        inpout::Refusal refusal;
        auto port = inpout::SimPort::open(statePath(), refusal, kFakeClock);
        EXPECT_TRUE(port) << refusal.reason;
        return port;
    }
};

TEST_F(PortOnAFakeClock, AGuardReplacedInUseIsNoticedAtTheFirstLookASecondLaterAndACutIsSurvived)
{
    const auto port = open();
    ASSERT_TRUE(inpout::busGuardInPlace());
    port->out(DataPort, 0x11);
    // From here the mapping is no longer covered by the port's guard, though the port has not
    // looked yet.
    foreignHandler.emplace();

    testing::internal::CaptureStderr();
    // Still short of the second between looks, so this write must say nothing.
    fakeNowNs += 900 * kNsPerMs;
    port->out(DataPort, 0x22);
    const std::string before = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    // 900 + 100 ms make the full second, and this access has to notice the replacement.
    fakeNowNs += 100 * kNsPerMs;
    port->out(DataPort, 0x33);
    const std::string noticed = testing::internal::GetCapturedStderr();
    // Cut only after the port has fallen back: on the mapping, a SIGBUS would now go to the
    // foreign handler.
    ASSERT_EQ(::truncate(statePath().c_str(), 0), 0);
    testing::internal::CaptureStderr();
    port->out(ControlPort, 0x0C);
    const std::string cut = testing::internal::GetCapturedStderr();

    EXPECT_EQ(before, "");
    EXPECT_EQ(occurrences(noticed, kFallbackTold), 1u) << noticed;
    EXPECT_EQ(occurrences(noticed, "\n"), 1u) << noticed;
    EXPECT_EQ(occurrences(cut, kDamageTold), 1u) << cut;
    EXPECT_EQ(lptsim({"show"}).out.substr(0, 26), "data    0x33\ncontrol 0x0C\n");
}

TEST_F(PortOnAFakeClock, ATruncationStormUnderTheMappingLosesNoAccessOfTheProgram)
{
    const auto port = open();
    std::atomic<bool> done {false};
    std::thread storm([&] {
        // Nothing paces the loop, so cuts can land before, between and during the accesses below.
        while (!done)
            (void)!::truncate(statePath().c_str(), 0);
    });
    testing::internal::CaptureStderr();
    bool allRead = true;
    for (int i = 0; i < 2000; ++i) {
        port->out(DataPort, static_cast<uint8_t>(i));
        // Compared as a byte because i goes past 255: for i = 256 the port holds 0x00.
        allRead = allRead && port->in(DataPort) == static_cast<uint8_t>(i);
    }
    done = true;
    storm.join();
    const std::string told = testing::internal::GetCapturedStderr();
    // The storm is over, so this access leaves a whole file behind for lptsim to read.
    port->out(ControlPort, 0x0D);

    EXPECT_TRUE(allRead);
    // An upper bound, since the number of cuts the port meets depends on timing; however many
    // there are, it may speak once.
    EXPECT_LE(occurrences(told, "\n"), 1u) << told;
    // The last value written is 1999 = 7 * 256 + 207, which leaves 0xCF in the byte.
    EXPECT_EQ(lptsim({"show"}).out.substr(0, 26), "data    0xCF\ncontrol 0x0D\n");
}

// Each user writes its own lane and reads it back at once: a writer that put back a stale copy of the
// other's lane would show as a lane read back with a value its only writer did not leave there.
TEST_F(DriverTest, AFallbackUserAndALockFreeUserChangingDifferentLanesAtOnceLoseNothing)
{
    inpout::Refusal refusal;
    // Each user joins with a descriptor of its own, as two programs would.
    const int mappedFd = inpout::joinStateFile(statePath(), refusal);
    const int lockedFd = inpout::joinStateFile(statePath(), refusal);
    ASSERT_GE(mappedFd, 0) << refusal.reason;
    ASSERT_GE(lockedFd, 0) << refusal.reason;
    const auto mapped = inpout::MappedAccess::map(mappedFd);
    ASSERT_TRUE(mapped && inpout::busGuardInPlace());
    inpout::LockedAccess locked(lockedFd, statePath());

    // The lock-free user, much the faster, goes on for as long as the locked one works.
    std::atomic<bool> lockedDone {false};
    // Writes a new value to one lane, reads the state back and counts a mismatch. From 0 the
    // values run 1, 8, 57, 144. Two in a row always differ, as 7x + 1 - x is odd, so a write
    // undone to the previous value cannot pass unseen.
    const auto changeAndReadBack = [](auto& access, int lane, int& undone, uint8_t& last) {
        inpout::SimState state {};
        last = static_cast<uint8_t>(last * 7 + 1);
        access.perform({.lanes = inpout::Lanes(1u << lane), .values = inpout::laneValue(lane, last)}, 0, state);
        // An empty change alters no lane and only fetches the state, including what the other user
        // has done meanwhile.
        access.perform({}, 0, state);
        undone += inpout::laneOf(state.registers, lane) != last;
    };
    // Each counter and last value is touched by one thread only until the join, so none needs to
    // be atomic.
    int undoneData = 0;
    int undoneControl = 0;
    uint8_t lastData = 0;
    uint8_t lastControl = 0;
    std::thread lockFree([&] {
        while (!lockedDone)
            changeAndReadBack(*mapped, inpout::kDataLane, undoneData, lastData);
    });
    for (int i = 0; i < 5000; ++i)
        changeAndReadBack(locked, inpout::kControlLane, undoneControl, lastControl);
    // Raised after the last locked change; the join must follow before the lock-free thread's
    // results are read.
    lockedDone = true;
    lockFree.join();

    EXPECT_EQ(undoneData, 0);
    EXPECT_EQ(undoneControl, 0);
    char expected[32];
    // Two lines of 13 characters and the terminator take 27 of the 32 bytes.
    std::snprintf(expected, sizeof expected, "data    0x%02X\ncontrol 0x%02X\n", lastData, lastControl);
    EXPECT_EQ(lptsim({"show"}).out.substr(0, 26), expected);
    ::close(mappedFd);
    ::close(lockedFd);
}

// One length to cut the file to, and how far the fake clock moves before the next access.
struct ShortCase {
    const char* title;
    off_t cutAt;
    int64_t nextAccessAfterMs; // a cut behind the registers waits for the port's next look at its file
};

void PrintTo(const ShortCase& c, std::ostream* os)
{
    *os << c.title;
}

class CutUnderTheMapping : public PortOnAFakeClock, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(CutUnderTheMapping, IsGivenItsFullSizeAgain)
{
    const auto port = open();
    port->out(DataPort, 0x5A);
    ASSERT_EQ(::truncate(statePath().c_str(), GetParam().cutAt), 0);

    testing::internal::CaptureStderr();
    // With 0 the very next access has to find the cut; with 100 ms the port's look at its file has
    // fallen due.
    fakeNowNs += GetParam().nextAccessAfterMs * kNsPerMs;
    port->out(ControlPort, 0x0B);
    testing::internal::GetCapturedStderr();

    // Show alone would not prove the repair of a cut behind the registers, so the size is checked
    // too.
    EXPECT_EQ(contentOf(statePath()).size(), sizeof(inpout::SimLayout));
    EXPECT_EQ(lptsim({"show"}).out.substr(0, 26), "data    0x5A\ncontrol 0x0B\n");
}

// Cuts to 0 and 70 bytes damage what an access itself uses and need no delay. At 100 and 8192
// bytes the registers are whole, so only the periodic look can find the loss.
INSTANTIATE_TEST_SUITE_P(Drivers, CutUnderTheMapping,
                         ::testing::Values(ShortCase {"ToNothing", 0, 0}, ShortCase {"InsideTheRegisters", 70, 0},
                                           ShortCase {"BehindTheRegisters", 100, 100},
                                           ShortCase {"InsideTheTrace", 8192, 100}),
                         PrintedName());

} // namespace
