/*
 * Arms events and window timers on the virtual clock, moves time, and compares what ran and at
 * which moment with an expected list. Work made by record() appends its label and the clock's
 * current time to ran, so a wrong order and a wrong time both fail the same comparison. Time moves
 * in two ways: advance() runs what falls due on the way, while sleepMs() only moves the time and
 * leaves due work for a later advance(). Expected times are absolute, counted from the zero at
 * which a new fixture's clock starts.
 */
#include "platform/virtualclock.h"
#include "tests/support/casenames.h"
#include "tests/support/timerclamp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::TimerKind;
using platform::VirtualClock;

namespace {

// What ran, and when on the clock.
struct Ran {
    std::string what;
    int64_t atMs;
    bool operator==(const Ran&) const = default;
};

void PrintTo(const Ran& r, std::ostream* os)
{
    *os << r.what << "@" << r.atMs;
}

class VirtualClockTest : public ::testing::Test {
protected:
    // The returned work reads the clock when it runs, not when it is armed, so the recorded time
    // shows lateness too.
    platform::TimerWork record(std::string what)
    {
        return [this, what = std::move(what)] { ran.push_back({what, clock.nowMs()}); };
    }

    VirtualClock clock;
    std::vector<Ran> ran;
};

TEST_F(VirtualClockTest, RunsEventsInTimeOrderAndEqualTimesInArmingOrder)
{
    // Armed out of time order on purpose: a30 comes first here but must run after everything due
    // earlier.
    clock.setEvent(30, 10, record("a30"), TimerKind::OneShot);
    clock.setEvent(10, 10, record("b10"), TimerKind::OneShot);
    clock.setEvent(20, 10, record("c20"), TimerKind::OneShot);
    clock.setEvent(20, 10, record("d20"), TimerKind::OneShot);
    clock.setEvent(15, 10, record("p15"), TimerKind::Periodic);
    clock.setTimer(100, 25, record("w25"));

    clock.advance(31);

    // At 20 c20 precedes d20, and at 30 a30 precedes the second p15, in both cases because it was
    // armed first. The advance to 31 ends before p15 is due again at 45 and w25 at 50.
    EXPECT_EQ(ran, (std::vector<Ran>{{"b10", 10}, {"p15", 15}, {"c20", 20}, {"d20", 20}, {"w25", 25},
                                     {"a30", 30}, {"p15", 30}}));
    EXPECT_EQ(clock.nowMs(), 31);
}

TEST_F(VirtualClockTest, EventArmedByWorkRunsWithinTheSameAdvance)
{
    clock.setEvent(10, 10, [this] {
        ran.push_back({"first", clock.nowMs()});
        // The delay counts from the time the running work sees, so 10 + 5 gives 15. An advance
        // that fixed its list of due events at the start would miss this one.
        clock.setEvent(5, 10, record("second"), TimerKind::OneShot);
    }, TimerKind::OneShot);

    clock.advance(100);

    EXPECT_EQ(ran, (std::vector<Ran>{{"first", 10}, {"second", 15}}));
}

TEST_F(VirtualClockTest, LatePeriodicEventKeepsItsSchedule)
{
    clock.setEvent(100, 10, record("tick"), TimerKind::Periodic);
    // A piece of work that holds the thread from 90 to 130 makes the tick at 100 late.
    clock.setEvent(90, 10, [this] { clock.sleepMs(40); }, TimerKind::OneShot);

    clock.advance(350);

    // Only the late tick moves: the next one is due at 200, not at 130 + 100 = 230.
    EXPECT_EQ(ran, (std::vector<Ran>{{"tick", 130}, {"tick", 200}, {"tick", 300}}));
}

TEST_F(VirtualClockTest, PeriodicEventThatFellBehindRunsOnceAndStaysOnItsGrid)
{
    clock.setEvent(100, 10, record("tick"), TimerKind::Periodic);

    // The thread is held for 350 ms: the deadlines at 100, 200 and 300 become one late event.
    clock.sleepMs(350);
    // A zero step still runs what is already due, here the one folded tick at 350. The next
    // deadline stays at 400, inside the following step to 450.
    clock.advance(0);
    clock.advance(100);

    EXPECT_EQ(ran, (std::vector<Ran>{{"tick", 350}, {"tick", 400}}));
}

TEST_F(VirtualClockTest, PeriodicEventTakenExactlyAtItsNextDeadlineFoldsIt)
{
    clock.setEvent(100, 10, record("tick"), TimerKind::Periodic);

    clock.sleepMs(200); // the event due at 100 is taken at 200, the moment of the next one
    clock.advance(150);

    // Without the folding a second tick would be recorded at 200, for the deadline that falls on
    // that very moment.
    EXPECT_EQ(ran, (std::vector<Ran>{{"tick", 200}, {"tick", 300}}));
}

TEST_F(VirtualClockTest, SleepMovesTimeWithoutRunningEvents)
{
    clock.setEvent(10, 10, record("oneShot"), TimerKind::OneShot);
    // With a 20 ms interval the window timer passes two deadlines, 20 and 40, during the sleep of
    // 50, yet runs once afterwards.
    clock.setTimer(7, 20, record("window"));

    clock.sleepMs(50);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(clock.nowMs(), 50);

    clock.advance(0);
    EXPECT_EQ(ran, (std::vector<Ran>{{"oneShot", 50}, {"window", 50}}));
}

TEST_F(VirtualClockTest, DelayOutsideTheRangeIsRefusedAndRecorded)
{
    // Zero is the answer for a refused event, so an accepted one must have a nonzero id. Accepted
    // delays run from 1 to 1000000 ms, both ends included.
    EXPECT_EQ(clock.setEvent(0, 10, record("zero"), TimerKind::OneShot), 0u);
    EXPECT_EQ(clock.setEvent(1000001, 10, record("long"), TimerKind::Periodic), 0u);
    const uint32_t shortest = clock.setEvent(1, 10, record("shortest"), TimerKind::OneShot);
    const uint32_t longest = clock.setEvent(1000000, 10, record("longest"), TimerKind::OneShot);
    EXPECT_NE(shortest, 0u);
    EXPECT_NE(longest, 0u);
    EXPECT_NE(shortest, longest);

    clock.advance(1000000);

    EXPECT_EQ(ran, (std::vector<Ran>{{"shortest", 1}, {"longest", 1000000}}));
    // Refused calls are recorded as well, with the delay as it was asked for and id 0.
    ASSERT_EQ(clock.setEventCalls().size(), 4u);
    EXPECT_EQ(clock.setEventCalls()[0].delayMs, 0u);
    EXPECT_EQ(clock.setEventCalls()[0].id, 0u);
    EXPECT_EQ(clock.setEventCalls()[1].delayMs, 1000001u);
    EXPECT_EQ(clock.setEventCalls()[1].kind, TimerKind::Periodic);
    EXPECT_EQ(clock.setEventCalls()[1].id, 0u);
    EXPECT_EQ(clock.setEventCalls()[2].id, shortest);
}

// An endless run must not grow the record: lptrun runs scripts on this clock for as long as they go.
TEST_F(VirtualClockTest, RecordOfCallsStopsAtItsBound)
{
    // The work names itself, so it is held in a variable and captured by reference; again must
    // outlive the advance below. Each run arms the next 1 ms later, which puts call number n,
    // counted from 0, at n ms.
    std::function<void()> again = [&] { clock.setEvent(1, 1, again, TimerKind::OneShot); };
    again();

    clock.advance(int64_t(VirtualClock::kRecordedCalls) * 3);

    EXPECT_EQ(clock.setEventCalls().size(), VirtualClock::kRecordedCalls);
    // The record keeps the earliest calls and drops later ones: its last entry is call
    // kRecordedCalls - 1. The chain itself goes on, which the one pending event shows.
    EXPECT_EQ(clock.setEventCalls().back().atMs, int64_t(VirtualClock::kRecordedCalls) - 1);
    EXPECT_EQ(clock.pendingEventCount(), 1u);
}

TEST_F(VirtualClockTest, RefuseHookRefusesOneKind)
{
    clock.refuse = [](uint32_t, TimerKind kind) { return kind == TimerKind::Periodic; };

    EXPECT_EQ(clock.setEvent(10, 10, record("p"), TimerKind::Periodic), 0u);
    EXPECT_NE(clock.setEvent(10, 10, record("o"), TimerKind::OneShot), 0u);
}

TEST_F(VirtualClockTest, KilledEventsDoNotRun)
{
    const uint32_t oneShot = clock.setEvent(10, 10, record("oneShot"), TimerKind::OneShot);
    const uint32_t periodic = clock.setEvent(10, 10, record("periodic"), TimerKind::Periodic);
    clock.advance(10);
    // Both events ran at 10; emptying the list leaves it to show only what runs after the kills.
    ran.clear();

    EXPECT_FALSE(clock.killEvent(oneShot)); // it fired already
    EXPECT_TRUE(clock.killEvent(periodic));
    clock.advance(100);

    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(clock.pendingEventCount(), 0u);
}

TEST_F(VirtualClockTest, PeriodicWorkCanKillItself)
{
    // Declared before the arming because the work captures it by reference. It holds the real id
    // by the time the work runs, since nothing runs until advance().
    uint32_t id = 0;
    id = clock.setEvent(10, 10, [&] {
        ran.push_back({"tick", clock.nowMs()});
        clock.killEvent(id);
    }, TimerKind::Periodic);

    clock.advance(100);

    EXPECT_EQ(ran, (std::vector<Ran>{{"tick", 10}}));
}

TEST_F(VirtualClockTest, CapabilitiesAreTheServiceRangeOrClearedWhenUnavailable)
{
    platform::TimerCaps caps;
    EXPECT_TRUE(clock.getDevCaps(caps));
    EXPECT_EQ(caps.periodMin, 1u);
    EXPECT_EQ(caps.periodMax, 1000000u);

    clock.capsAvailable = false;
    // Nonzero values first, so that the zeros below can only come from the failed call.
    caps = {5, 6};
    EXPECT_FALSE(clock.getDevCaps(caps));
    EXPECT_EQ(caps.periodMin, 0u);
    EXPECT_EQ(caps.periodMax, 0u);
}

class WindowTimerClamp : public VirtualClockTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(WindowTimerClamp, IntervalIsClampedIntoTheDesktopRange)
{
    clock.setTimer(100, GetParam().requestedMs, record("w"));

    EXPECT_EQ(clock.windowTimerInterval(100), GetParam().effectiveMs);
    // One millisecond short of the effective interval nothing may run; the next millisecond must
    // bring the first run.
    clock.advance(GetParam().effectiveMs - 1);
    EXPECT_TRUE(ran.empty());
    clock.advance(1);
    EXPECT_EQ(ran, (std::vector<Ran>{{"w", int64_t(GetParam().effectiveMs)}}));
}

// Requests of 0 and 9 are raised to 10 and 0xFFFFFFFF is lowered to 0x7FFFFFFF; 10, 50 and
// 0x7FFFFFFF pass unchanged.
INSTANTIATE_TEST_SUITE_P(Intervals, WindowTimerClamp,
                         ::testing::Values(ClampCase{0, 10}, ClampCase{9, 10}, ClampCase{10, 10}, ClampCase{50, 50},
                                           ClampCase{0x7FFFFFFF, 0x7FFFFFFF}, ClampCase{0xFFFFFFFF, 0x7FFFFFFF}),
                         PrintedName());

TEST_F(VirtualClockTest, SettingAWindowTimerAgainReplacesIt)
{
    clock.setTimer(100, 50, record("old"));
    clock.advance(30);
    clock.setTimer(100, 50, record("new"));

    clock.advance(120);

    // The interval starts afresh at the replacement: 30 + 50 = 80, then 130. The old timer would
    // have run at 50.
    EXPECT_EQ(ran, (std::vector<Ran>{{"new", 80}, {"new", 130}}));
}

TEST_F(VirtualClockTest, KilledWindowTimerStops)
{
    clock.setTimer(100, 50, record("w"));
    clock.advance(50);
    clock.killTimer(100);
    clock.killTimer(100); // harmless when not set

    clock.advance(200);

    EXPECT_EQ(ran, (std::vector<Ran>{{"w", 50}}));
    EXPECT_FALSE(clock.isTimerSet(100));
}

} // namespace
