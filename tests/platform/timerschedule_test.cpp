#include "platform/timerschedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int64_t kMs = 1000000;

class TimerScheduleTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(schedule.next()->deadlineNs, 400 * kMs);
}

TEST_F(TimerScheduleTest, PeriodicRunLateByLessThanAPeriodFoldsNothing)
{
    add(100, 100, "tick");

    ASSERT_TRUE(runNext(199));

    EXPECT_EQ(schedule.folded(), 0u);
    EXPECT_EQ(schedule.next()->deadlineNs, 200 * kMs);
}

TEST_F(TimerScheduleTest, KilledTimerIsNotTaken)
{
    const uint32_t id = add(10, 0, "killed");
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
    EXPECT_EQ(schedule.take(*first, 10 * kMs), nullptr);
    EXPECT_EQ(schedule.next()->deadlineNs, 20 * kMs);
}

TEST_F(TimerScheduleTest, OneShotLeavesAfterItsRun)
{
    add(10, 0, "once");

    ASSERT_TRUE(runNext());

    EXPECT_FALSE(schedule.next());
    EXPECT_FALSE(runNext());
}

} // namespace
