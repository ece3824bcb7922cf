// Starting, ending and stalling the timed run.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using Visit = FakeRows::Visit;
// Rows come one R apart, the first of them R after the start and not at once. A WAIT row replaces
// the gap after it: the next row comes its own delay later, with no R added.
constexpr int64_t R = ScriptRun::kResolution;

TEST(TimedRun, EndsAfterTheLastRowWithoutAStopRow)
{
    ScriptRun s;
    s.load({{"SET_DATA", "1"}, {"SET_DATA", "2"}});
    s.pressRun();
    s.runFor(1000);
    // The run ends in the same step as its last row, so the stop time equals the second write's
    // time, and currentRow is left one past the last index.
    EXPECT_EQ(s.writes(), (std::vector<PortAccess>{dataWrite(R, 1), dataWrite(2 * R, 2)}));
    EXPECT_EQ(s.host.stopTimes, std::vector<int64_t>{2 * R});
    EXPECT_EQ(s.state.currentRow, 2);
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

TEST(TimedRun, EndTestUsesTheRowCountTakenAtTheStart)
{
    ScriptRun s;
    s.load({{"SET_DATA", "1"}, {"SET_DATA", "2"}});
    s.pressRun();
    // Pushed straight into the rows after pressRun has set runRowCount to 2, so the end test must
    // not look at the live table size.
    s.rows.rows.push_back({"SET_DATA", "3"}); // a later row is not part of this run
    s.runFor(1000);
    EXPECT_EQ(s.dataWritten(), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(s.state.runRowCount, 2);
}

TEST(TimedRun, EmptyTableStartsNothing)
{
    ScriptRun s;
    s.load({});
    s.pressRun();
    EXPECT_EQ(s.state.runRowCount, 0);
    // With no rows, pressRun itself reports the stop, and the clock is never asked for a timer.
    EXPECT_EQ(s.host.stopTimes.size(), 1u);
    EXPECT_TRUE(s.clock.setEventCalls().empty());
}

TEST(TimedRun, StartingAgainBeginsAtTheFirstRowWithOnePendingStep)
{
    ScriptRun s;
    s.load({{"SET_DATA", "1"}, {"SET_DATA", "2"}, {"WAIT", "100"}, {"SET_DATA", "3"}, {"STOP"}});
    s.pressRun();
    // The WAIT row ran at 3 * R, so its follow-up is still pending at 3 * R + 100 when the second
    // press comes. That step must be dropped, or row 3 would also run on the old schedule.
    s.runFor(3 * R + 1); // inside the WAIT
    s.pressRun();
    EXPECT_EQ(s.clock.pendingEventCount(), 1u);
    EXPECT_EQ(s.state.currentRow, 0);
    s.runFor(1000);

    const int64_t again = 3 * R + 1;
    EXPECT_EQ(s.rows.visits, (std::vector<Visit>{{R, 0},
                                                 {2 * R, 1},
                                                 {3 * R, 2},
                                                 {again + R, 0},
                                                 {again + 2 * R, 1},
                                                 {again + 3 * R, 2},
                                                 {again + 3 * R + 100, 3},
                                                 {again + 4 * R + 100, 4}}));
    // Only the STOP row reports a stop; the run cut short by the second press reports none.
    EXPECT_EQ(s.host.stopTimes.size(), 1u);
}

class RefusedWait : public testing::TestWithParam<const char*> {};

TEST_P(RefusedWait, LeavesTheRunGoingUntilStopped)
{
    ScriptRun s;
    s.load({{"WAIT", GetParam()}, {"SET_DATA", "1"}, {"STOP"}});
    s.pressRun();
    // Longer than the largest delay in the table, 1000001, so a wait that had been accepted would
    // show up as a visit to row 1.
    s.runFor(3'000'000);
    EXPECT_EQ(s.rows.visitedRows(), std::vector<int>{0});
    EXPECT_FALSE(s.stopped());
    // A zero stepTimer means no step is scheduled. The run still counts as going, and here only
    // pressStop ends it.
    EXPECT_EQ(s.run.stepTimer, 0u);
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
    EXPECT_TRUE(s.host.comments.empty());

    s.pressStop();
    EXPECT_TRUE(s.stopped());
    EXPECT_TRUE(s.writes().empty());
}

// Below the service's shortest delay, negative, and above its longest.
INSTANTIATE_TEST_SUITE_P(Delays, RefusedWait, testing::Values("0", "4", "-1", "-2147483648", "1000001"),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TimedRun, RefusedFirstStepLeavesTheRunGoingWithoutARow)
{
    ScriptRun s;
    // Refuses every timer request, so even the step that would run row 0 is never set.
    s.clock.refuse = [](uint32_t, platform::TimerKind) { return true; };
    s.load({{"SET_DATA", "1"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);
    EXPECT_TRUE(s.rows.visits.empty());
    EXPECT_FALSE(s.stopped());
    EXPECT_EQ(s.run.stepTimer, 0u);
}

TEST(TimedRun, StopDuringALongWaitRunsNothingMore)
{
    ScriptRun s;
    s.load({{"TRIGGER", "100", "100", "1", "1"}, {"WAIT", "10000"}, {"SET_DATA", "99"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);
    EXPECT_TRUE(s.generator.running());
    EXPECT_NE(s.run.stepTimer, 0u);

    s.pressStop();
    // Counted after pressStop, so that writes made by stopping itself do not matter. The 20000
    // that follow outlast the rest of the wait, and a step left behind would write 99.
    const size_t writes = s.writes().size();
    s.runFor(20000);
    EXPECT_EQ(s.writes().size(), writes);
    EXPECT_EQ(s.rows.visitedRows(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(s.generator.running());
    EXPECT_EQ(s.run.stepTimer, 0u);
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

TEST(TimedRun, OutputsKeepWhatTheLastRowsWrote)
{
    ScriptRun s;
    s.load({{"SET_DATA", "$5A"}, {"SET_CNTRL", "6"}, {"STOP"}});
    s.pressRun();
    s.runFor(100);
    EXPECT_TRUE(s.stopped());
    EXPECT_EQ(s.driver.data(), 0x5A);
    EXPECT_EQ(s.driver.control(), 6);
}

TEST(TimedRun, StoppingWhenNothingRunsIsHarmless)
{
    ScriptRun s;
    // No step is pending here, so cancelling must cope with a zero timer, and the stop after it
    // must not touch the port.
    s.run.cancelStep();
    s.pressStop();
    EXPECT_TRUE(s.stopped());
    EXPECT_TRUE(s.driver.trace.empty());
}

} // namespace
