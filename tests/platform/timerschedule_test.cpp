/*
 * Tests the ordering and bookkeeping of timers without a clock or an event loop: each moment is a
 * number the test supplies. A run has two steps: next() names the earliest deadline, and take()
 * hands out its work unless that deadline is gone by then. The fixture joins both steps and
 * records names, so the tests can compare the order of runs. The rest covers folding of late
 * periodic runs, kills between the two steps, and the reuse of ids.
 */
#include "platform/timerschedule.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Nanoseconds in a millisecond; the schedule counts in nanoseconds while the tests speak in
// milliseconds.
constexpr int64_t kMs = 1000000;

class TimerScheduleTest : public ::testing::Test {
protected:
    // A period of 0 makes a one-shot. The name is captured by copy because the work runs after
    // this call has returned.
    uint32_t add(int64_t deadlineMs, int64_t periodMs, std::string name)
    {
        return schedule.add(deadlineMs * kMs, periodMs * kMs, [this, name] { ran.push_back(name); });
    }

    // Takes and runs the earliest timer at its deadline, or later at nowMs; false when none was there to run.
    bool runNext(std::optional<int64_t> nowMs = std::nullopt)
    {
        const std::optional<platform::TimerSchedule::Next> next = schedule.next();
        if (!next)
            return false;
        // Without a given moment the run counts as exactly on time, so nothing is folded.
        const auto work = schedule.take(*next, nowMs ? *nowMs * kMs : next->deadlineNs);
        if (!work)
            return false;
        (*work)();
        return true;
    }

    platform::TimerSchedule schedule;
    std::vector<std::string> ran;
};

TEST_F(TimerScheduleTest, EarliestDeadlineFirstAndEqualOnesInArmingOrder)
{
    add(30, 0, "a30");
    add(10, 0, "b10");
    add(20, 0, "c20");
    add(20, 0, "d20");
    // After its run at 15 this timer is due again at 30, level with "a30". It was put back later
    // than that one was armed, so it runs behind it and is then due at 45.
    add(15, 15, "p15");

    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(runNext());

    EXPECT_EQ(ran, (std::vector<std::string>{"b10", "p15", "c20", "d20", "a30", "p15"}));
    ASSERT_TRUE(schedule.next());
    EXPECT_EQ(schedule.next()->deadlineNs, 45 * kMs);
}

TEST_F(TimerScheduleTest, LatePeriodicRunFoldsThePassedDeadlinesAndKeepsItsGrid)
{
    add(100, 100, "tick");

    ASSERT_TRUE(runNext(350)); // the run at 100 comes at 350: 200 and 300 have passed too

    EXPECT_EQ(schedule.folded(), 2u);
    ASSERT_TRUE(schedule.next());
    // The next deadline stays on the multiples of 100; counting a full period from the late run
    // would have given 450.
    EXPECT_EQ(schedule.next()->deadlineNs, 400 * kMs);
}

TEST_F(TimerScheduleTest, PeriodicRunLateByLessThanAPeriodFoldsNothing)
{
    add(100, 100, "tick");

    // 199 is the last whole millisecond before the next deadline at 200, which therefore still
    // gets its own run.
    ASSERT_TRUE(runNext(199));

    EXPECT_EQ(schedule.folded(), 0u);
    EXPECT_EQ(schedule.next()->deadlineNs, 200 * kMs);
}

// The run for the deadline at 100 of a timer every 100 ms, taken late: every deadline up to and including that moment
// is behind it, so a run taken exactly at a later deadline folds that one too instead of running again at once.
struct FoldCase {
    const char* name;
    int64_t takenAtMs;
    uint64_t folded;
    int64_t nextDeadlineMs;
};

void PrintTo(const FoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimerScheduleFolds : public TimerScheduleTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(TimerScheduleFolds, EveryDeadlineUpToTheRunsMoment)
{
    const FoldCase c = GetParam();
    add(100, 100, "tick");

    ASSERT_TRUE(runNext(c.takenAtMs));

    EXPECT_EQ(schedule.folded(), c.folded);
    ASSERT_TRUE(schedule.next());
    EXPECT_EQ(schedule.next()->deadlineNs, c.nextDeadlineMs * kMs);
}

// Taken at 400, the run for 100 folds 200, 300 and 400 and leaves 500 as the next deadline. Taken
// at 200 or at 201, it folds just the one at 200.
INSTANTIATE_TEST_SUITE_P(Moments, TimerScheduleFolds,
                         ::testing::Values(FoldCase{"onTime", 100, 0, 200}, FoldCase{"exactlyAtTheNext", 200, 1, 300},
                                           FoldCase{"justAfterTheNext", 201, 1, 300},
                                           FoldCase{"exactlyThreeLater", 400, 3, 500}),
                         PrintedName());

TEST_F(TimerScheduleTest, KilledTimerIsNotTaken)
{
    const uint32_t id = add(10, 0, "killed");
    // Fetched before the kill, as by a caller caught between the two steps; take() must then
    // refuse the outdated entry with a null result.
    const auto next = schedule.next();
    ASSERT_TRUE(next);

    EXPECT_TRUE(schedule.kill(id));
    EXPECT_FALSE(schedule.kill(id));

    EXPECT_EQ(schedule.take(*next, 10 * kMs), nullptr);
    EXPECT_FALSE(schedule.next());
}

TEST_F(TimerScheduleTest, PeriodicTimerIsTakenOnceForEachDeadline)
{
    add(10, 10, "tick");
    const auto first = schedule.next();
    ASSERT_TRUE(first);

    EXPECT_NE(schedule.take(*first, 10 * kMs), nullptr);
    // The first take moved the timer on to 20, so the entry for the deadline at 10 no longer
    // matches, although the timer itself is still alive.
    EXPECT_EQ(schedule.take(*first, 10 * kMs), nullptr);
    EXPECT_EQ(schedule.next()->deadlineNs, 20 * kMs);
}

TEST_F(TimerScheduleTest, IdsWrapPastZeroAndAroundTheLiveOnes)
{
    const uint32_t first = add(10, 0, "first");
    const uint32_t killed = add(20, 0, "killed");
    const uint32_t third = add(30, 0, "third");
    ASSERT_TRUE(schedule.kill(killed));
    // Jumps to the top of the id range, so the wrap can be reached with a single further timer.
    schedule.continueIdsFrom(UINT32_MAX);

    const uint32_t last = add(40, 0, "last");
    const uint32_t afterTheWrap = add(50, 0, "afterTheWrap"); // 0 is no id, 1 is live, 2 is free again
    const uint32_t next = add(60, 0, "next");                 // 3 is live

    EXPECT_EQ((std::vector<uint32_t>{first, killed, third, last, afterTheWrap, next}),
              (std::vector<uint32_t>{1, 2, 3, UINT32_MAX, 2, 4}));
    while (runNext()) {
    }
    // The work of the killed timer is missing, and the timer that took over its id 2 runs its own
    // work.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "last", "afterTheWrap", "next"}));
}

TEST_F(TimerScheduleTest, OneShotLeavesAfterItsRun)
{
    add(10, 0, "once");

    ASSERT_TRUE(runNext());

    EXPECT_FALSE(schedule.next());
    // With nothing scheduled, the helper reports false instead of running anything.
    EXPECT_FALSE(runNext());
}

} // namespace
