// Running the selected row by hand.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

// One step on a given row. selected and next count from 0, and stopClicks is how many times the
// host must hear that a run ended.
struct StepCase {
    const char* name;
    std::vector<Row> script;
    int32_t selected;
    int32_t next;
    int stopClicks;
    QString comment; // empty when no error
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.name;
}

class SingleStep : public testing::TestWithParam<StepCase> {};

TEST_P(SingleStep, RunsTheRowAndNamesTheRowToSelect)
{
    const StepCase& c = GetParam();
    ScriptRun s;
    s.rows.rows = c.script;
    // Bit 0x10 is set, so the IF cases with "=" and mask 16 hold and take their action.
    s.state.statusValue = 0x18;

    EXPECT_EQ(s.session.singleStep(c.selected), c.next);
    EXPECT_EQ(s.state.currentRow, c.next);
    EXPECT_EQ(s.host.stopTimes.size(), size_t(c.stopClicks));
    if (c.comment.isEmpty())
        EXPECT_TRUE(s.host.comments.empty());
    else
        EXPECT_EQ(s.host.comments, std::vector<QString>{c.comment});
    // Exactly one row is read as a command: a step does not go on to the row it selects next.
    EXPECT_EQ(s.rows.visitedRows(), std::vector<int>{c.selected});
    // A step arms no timer of its own and never waits.
    EXPECT_EQ(s.run.stepTimer, 0u);
    EXPECT_EQ(s.clock.nowMs(), 0);
}

// GOTO targets count from 1, so 5 selects index 4, and 7 gives index 6, just past the six rows.
// The bad WAIT cell would be an error in a run, but a step does not read it.
const std::vector<Row> kSix{{"SET_DATA", "1"}, {"WAIT", "abc"}, {"GOTO", "5"}, {"GOTO", "7"},
                            {"GOTO", "-3"},    {"SET_DATA", "2"}};

// Leaving the table at either end selects row 0 and counts as one stop. STOP and an IF that stops
// keep their own row selected. After an error the selection follows the same rule as in a run:
// SET_DATA moves on, GOTO stays.
INSTANTIATE_TEST_SUITE_P(
    Rows, SingleStep,
    testing::Values(
        StepCase{"SetDataMovesOn", kSix, 0, 1, 0, {}},
        StepCase{"WaitIsPassedOverUnread", kSix, 1, 2, 0, {}},
        StepCase{"GotoSelectsItsRow", kSix, 2, 4, 0, {}},
        StepCase{"GotoPastTheEndSelectsTheFirstRow", kSix, 3, 0, 1, {}},
        StepCase{"GotoNegativeSelectsTheFirstRow", kSix, 4, 0, 1, {}},
        StepCase{"LastRowWrapsToTheFirst", kSix, 5, 0, 1, {}},
        StepCase{"GotoLastRowIsInside", {{"GOTO", "2"}, {"STOP"}}, 0, 1, 0, {}},
        StepCase{"StopStaysOnItsRow", {{"SET_DATA", "1"}, {"STOP"}, {"STOP"}}, 1, 1, 1, {}},
        StepCase{"IfTargetSelectsItsRow",
                 {{"IF", "Result", "=", "16", "3"}, {"STOP"}, {"STOP"}},
                 0, 2, 0, {}},
        StepCase{"IfStopStaysOnItsRow",
                 {{"IF", "Result", "=", "16", "stop"}, {"STOP"}},
                 0, 0, 1, {}},
        StepCase{"FailingSetDataSelectsTheNextRow",
                 {{"SET_DATA", "1"}, {"SET_DATA", "x"}, {"STOP"}},
                 1, 2, 1, "1: Error"},
        StepCase{"FailingGotoStaysOnItsRow",
                 {{"SET_DATA", "1"}, {"GOTO", "x"}, {"STOP"}},
                 1, 1, 1, "1: Error"},
        // The error stops the run, and so does the end of the table after it.
        StepCase{"FailingLastRowSelectsTheFirst",
                 {{"SET_DATA", "1"}, {"SET_DATA", "x"}},
                 1, 0, 2, "1: Error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleSteps, WalkThroughALoopAsARunWould)
{
    ScriptRun s;
    s.load({{"DO", "2"}, {"SET_DATA", "1"}, {"NEXT"}, {"STOP"}});
    std::vector<int32_t> selected{0};
    // Each step starts from the row the last one returned, and the loop counter lives on in the
    // state between steps. Five steps end with the STOP row selected but not yet run, which is why
    // no stop is reported.
    for (int i = 0; i < 5; ++i)
        selected.push_back(s.session.singleStep(selected.back()));
    EXPECT_EQ(selected, (std::vector<int32_t>{0, 1, 2, 1, 2, 3}));
    EXPECT_EQ(s.dataWritten().size(), 2u);
    EXPECT_TRUE(s.host.stopTimes.empty());
}

TEST(SingleSteps, GeneratorOfATriggerStepTogglesBetweenStepsUntilStop)
{
    ScriptRun s;
    s.load({{"TRIGGER", "100", "100", "1", "1"}, {"SET_DATA", "8"}, {"STOP"}});
    EXPECT_EQ(s.session.singleStep(0), 1);
    EXPECT_TRUE(s.generator.running());
    // The generator works from the clock and not from the steps, so it goes on changing the data
    // while no row is being run.
    s.clock.advance(1000);
    EXPECT_EQ(s.session.singleStep(1), 2);
    s.clock.advance(1000);
    const size_t beforeStop = s.dataWritten().size();
    EXPECT_GT(beforeStop, 10u); // two changes per 200 ms period for two seconds, and the row's own
    // STOP ends the generator although no timed run is going, and returns its own row.
    EXPECT_EQ(s.session.singleStep(2), 2);
    EXPECT_FALSE(s.generator.running());
    s.clock.advance(1000);
    EXPECT_EQ(s.dataWritten().size(), beforeStop);
}

TEST(SingleSteps, LastRowStopsTheGeneratorAndTheMonitor)
{
    ScriptRun s;
    s.driver.rawStatus = 0x80; // no line active: the monitor keeps polling
    s.load({{"TRIGGER", "100", "100", "1", "1"}, {"MONITOR", "Result", "60", "31", "STOP"}, {"GET_STAT", "Result"}});
    s.session.singleStep(0);
    s.session.singleStep(1);
    s.clock.advance(500);
    EXPECT_TRUE(s.generator.running());
    EXPECT_TRUE(s.monitor.running());
    // GET_STAT has nothing to do with stopping; it is passing the end of the table that cancels
    // both timers and selects row 0.
    EXPECT_EQ(s.session.singleStep(2), 0);
    EXPECT_FALSE(s.generator.running());
    EXPECT_FALSE(s.monitor.running());
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

TEST(SingleSteps, MonitorMatchOutsideARunOnlyStopsTheMonitor)
{
    ScriptRun s;
    s.driver.rawStatus = 0x00; // BUSY active
    s.load({{"MONITOR", "Result", "100", "16", "STOP"}, {"STOP"}});
    s.session.singleStep(0);
    // One monitor period, enough for a poll to find the line of mask 16 active.
    s.clock.advance(100);
    EXPECT_FALSE(s.monitor.running());
    // The row's action is STOP, but with no run going there is none to end, so the host only hears
    // that the monitor matched.
    EXPECT_TRUE(s.host.stopTimes.empty());
    EXPECT_EQ(s.host.monitoringButtonReleases, 1);
}

} // namespace
