// Jumps, IF and loops in a timed run: which rows run, in which order.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

// Targets are written as the user types them, counted from 1, while rowsRun and currentRowAfter
// count from 0.
struct GotoCase {
    const char* name;
    const char* target;
    std::vector<int> rowsRun; // while the run goes on for a while
    bool endsItself;
    int32_t currentRowAfter; // when it ends itself
};

void PrintTo(const GotoCase& c, std::ostream* out)
{
    *out << c.name;
}

class GotoRow : public testing::TestWithParam<GotoCase> {};

TEST_P(GotoRow, JumpsToTheNumberedRowOrEndsTheRun)
{
    const GotoCase& c = GetParam();
    ScriptRun s;
    s.load({{"SET_DATA", "7"}, {"GOTO", c.target}, {"STOP"}});
    s.pressRun();
    // One row starts per period, so five periods show the first five rows of a run that never ends
    // by itself.
    s.runFor(5 * ScriptRun::kResolution);

    std::vector<int> run = s.rows.visitedRows();
    // Cuts the log to the expected length before comparing. A run that visited fewer rows stays
    // short and still fails the comparison.
    run.resize(std::min(run.size(), c.rowsRun.size()));
    EXPECT_EQ(run, c.rowsRun);
    EXPECT_EQ(s.stopped(), c.endsItself);
    if (c.endsItself) {
        EXPECT_EQ(s.state.currentRow, c.currentRowAfter);
        EXPECT_EQ(s.clock.pendingEventCount(), 0u);
    }
    EXPECT_TRUE(s.host.comments.empty());
}

// A target n selects index n - 1, with 0 taken as the first row. In this table of three rows, 4
// gives index 3 and -1 gives index -2; both are outside, so the run ends without an error and
// currentRow keeps that index.
INSTANTIATE_TEST_SUITE_P(Targets, GotoRow,
                         testing::Values(GotoCase{"Zero", "0", {0, 1, 0, 1, 0}, false, 0},
                                         GotoCase{"One", "1", {0, 1, 0, 1, 0}, false, 0},
                                         GotoCase{"Itself", "2", {0, 1, 1, 1, 1}, false, 0},
                                         GotoCase{"LastRow", "3", {0, 1, 2}, true, 2},
                                         GotoCase{"RowCountPlusOne", "4", {0, 1}, true, 3},
                                         GotoCase{"Negative", "-1", {0, 1}, true, -2},
                                         GotoCase{"Hex", "$3", {0, 1, 2}, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GotoJump, FarTargetsAreUsedInFull)
{
    ScriptRun s;
    // The target 300 does not fit in a byte: cut to 8 bits it would be 44 and the run would land
    // on index 43. The filler rows are harmless commands that would show up in the visit log after
    // such a wrong jump.
    s.rows.rows.assign(400, Row{"SET_DATA", "1"});
    s.rows.rows[0] = {"GOTO", "300"};
    s.rows.rows[299] = {"STOP"};
    s.pressRun();
    s.runFor(100);
    EXPECT_EQ(s.rows.visitedRows(), (std::vector<int>{0, 299}));
}

// One IF row, the status image it tests and the rows that must run, counted from 0. The comment is
// the expected error text.
struct IfCase {
    const char* name;
    uint8_t statusValue;
    Row row;
    std::vector<int> rowsRun;
    QString comment; // empty when no error
};

void PrintTo(const IfCase& c, std::ostream* out)
{
    *out << c.name;
}

class IfRow : public testing::TestWithParam<IfCase> {};

TEST_P(IfRow, TestsTheLastStatusImageAndActs)
{
    const IfCase& c = GetParam();
    ScriptRun s;
    // Set by hand, because the script has no row that reads the status before the IF.
    s.state.statusValue = c.statusValue;
    s.driver.rawStatus = 0; // would read as image 0x10: IF must not read the port
    // Row 2 goes on to a STOP; row 7 is a second way out.
    s.load({c.row, {"SET_DATA", "2"}, {"STOP"}, {"STOP"}, {"STOP"}, {"STOP"}, {"SET_DATA", "7"}, {"STOP"}});
    s.pressRun();
    s.runFor(100);

    EXPECT_EQ(s.rows.visitedRows(), c.rowsRun);
    EXPECT_TRUE(s.stopped());
    EXPECT_EQ(s.host.stopTimes.size(), 1u);
    if (c.comment.isEmpty())
        EXPECT_TRUE(s.host.comments.empty());
    else
        EXPECT_EQ(s.host.comments, std::vector<QString>{c.comment});
    // Whether the run ends by STOP, by the IF itself or by an error in it, currentRow stays on the
    // last row that ran.
    EXPECT_EQ(s.state.currentRow, c.rowsRun.back());
    // The trace holds reads as well as writes, so a single read by the IF would fail here.
    for (const PortAccess& access : s.driver.trace)
        EXPECT_TRUE(access.write) << access;
}

TEST(IfJump, TargetOutsideTheTableEndsTheRun)
{
    ScriptRun s;
    s.state.statusValue = 0x18;
    // The condition holds, as 0x18 & 16 is 16, and target 4 is index 3 in a table of three rows.
    // That ends the run at the IF row itself, at the first period, and is not an error.
    s.load({{"IF", "Result", "=", "16", "4"}, {"SET_DATA", "2"}, {"STOP"}});
    s.pressRun();
    s.runFor(100);
    EXPECT_EQ(s.rows.visitedRows(), std::vector<int>{0});
    EXPECT_EQ(s.host.stopTimes, std::vector<int64_t>{ScriptRun::kResolution});
    EXPECT_TRUE(s.host.comments.empty());
}

// The three ways through the table, as indexes. kEndsHere serves both for STOP and for an error,
// which the expected comment tells apart; kJumpsTo7 has index 6 because the target 7 counts from
// 1.
const std::vector<int> kEndsHere{0};
const std::vector<int> kGoesOn{0, 1, 2};
const std::vector<int> kJumpsTo7{0, 6, 7};

// "=" holds when every bit of the mask is set in the image: 0x1F & 24 is 24, so it holds though
// the values differ, while 0x18 & 0x1C is 0x18, so it does not. Whatever is not "=" after trimming
// acts as "!=". A mask of 272 is 0x110 and its low byte is 16. Leading spaces in a target are
// accepted and a trailing one is an error, but a bad target goes unnoticed when the condition does
// not hold.
INSTANTIATE_TEST_SUITE_P(
    Conditions, IfRow,
    testing::Values(
        IfCase{"AllSetStops", 0x18, {"IF", "Result", "=", "16", "STOP"}, kEndsHere, {}},
        IfCase{"NotEqualGoesOnWhenAllSet", 0x18, {"IF", "Result", "!=", "16", "STOP"}, kGoesOn, {}},
        IfCase{"EqualDoesNotMeanEquality", 0x1F, {"IF", "Result", "=", "24", "STOP"}, kEndsHere, {}},
        IfCase{"EqualNeedsEveryMaskedLine", 0x18, {"IF", "Result", "=", "$1C", "STOP"}, kGoesOn, {}},
        IfCase{"NotEqualHoldsWhenOneLineIsOff", 0x18, {"IF", "Result", "!=", "$1C", "7"}, kJumpsTo7, {}},
        IfCase{"MaskZeroEqualAlwaysHolds", 0x00, {"IF", "Result", "=", "0", "STOP"}, kEndsHere, {}},
        IfCase{"MaskZeroNotEqualNeverHolds", 0x1F, {"IF", "Result", "!=", "0", "STOP"}, kGoesOn, {}},
        IfCase{"AnyOtherComparisonMeansNotEqual", 0x00, {"IF", "Result", "", "16", "STOP"}, kEndsHere, {}},
        IfCase{"ComparisonIsTrimmed", 0x18, {"IF", "Result", " = ", "16", "STOP"}, kEndsHere, {}},
        IfCase{"MaskTakesTheLowByte", 0x18, {"IF", "Result", "=", "272", "STOP"}, kEndsHere, {}},
        IfCase{"StopInSmallLettersBetweenSpaces", 0x18, {"IF", "Result", "=", "16", " stop "}, kEndsHere, {}},
        IfCase{"StopInMixedLetters", 0x18, {"IF", "Result", "=", "16", "StOp"}, kEndsHere, {}},
        IfCase{"ActionSevenJumps", 0x18, {"IF", "Result", "=", "16", "7"}, kJumpsTo7, {}},
        IfCase{"TargetWithLeadingSpaces", 0x18, {"IF", "Result", "=", "16", "  7"}, kJumpsTo7, {}},
        IfCase{"TargetWithTrailingSpaceFails", 0x18, {"IF", "Result", "=", "16", "7 "}, kEndsHere, "0: Error"},
        IfCase{"LetterTargetFailsWhenItHolds", 0x18, {"IF", "Result", "=", "16", "abc"}, kEndsHere, "0: Error"},
        IfCase{"LetterTargetUnreadWhenItFails", 0x18, {"IF", "Result", "!=", "16", "abc"}, kGoesOn, {}},
        IfCase{"BadMaskFails", 0x18, {"IF", "Result", "=", "abc", "STOP"}, kEndsHere, "0: Error"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoopCase {
    const char* name;
    const char* count;
    int bodyRuns;
};

void PrintTo(const LoopCase& c, std::ostream* out)
{
    *out << c.name;
}

class DoLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(DoLoop, RunsTheBodyCountTimesOrOnce)
{
    ScriptRun s;
    s.load({{"DO", GetParam().count}, {"SET_DATA", "1"}, {"NEXT"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);

    // The body writes one data byte per pass, so the number of bytes is the number of passes.
    EXPECT_EQ(s.dataWritten().size(), size_t(GetParam().bodyRuns));
    EXPECT_EQ(s.host.stopTimes.size(), 1u);
    EXPECT_EQ(s.rows.visitedRows().back(), 3);
    EXPECT_TRUE(s.host.comments.empty());
}

// The count is tested at NEXT, after the body, so zero and negative counts still give one pass. A
// count that is not a number gives one pass too and reports no error, unlike bad cells in other
// commands. "Lowest" is the smallest int32_t, where counting down by one would overflow.
INSTANTIATE_TEST_SUITE_P(Counts, DoLoop,
                         testing::Values(LoopCase{"Three", "3", 3}, LoopCase{"One", "1", 1}, LoopCase{"Zero", "0", 1},
                                         LoopCase{"MinusFive", "-5", 1}, LoopCase{"Letters", "abc", 1},
                                         LoopCase{"Blank", " ", 1}, LoopCase{"Lowest", "-2147483648", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Loops, BodyRunsWithTheCounterThreeTwoOne)
{
    ScriptRun s;
    s.load({{"DO", "3"}, {"SET_DATA", "1"}, {"NEXT"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);
    // NEXT takes one off the counter and jumps back while it is above zero: 3 becomes 2, then 1,
    // then 0, and the third NEXT falls through to STOP.
    EXPECT_EQ(s.rows.visitedRows(), (std::vector<int>{0, 1, 2, 1, 2, 1, 2, 3}));
    EXPECT_EQ(s.state.loopCounter, 0);
    // The row after DO, so going back does not load the counter again.
    EXPECT_EQ(s.state.loopStartRow, 1);
}

TEST(Loops, NestedDoReplacesTheOneLoopRegister)
{
    ScriptRun s;
    s.load({{"DO", "3"}, {"DO", "2"}, {"SET_DATA", "1"}, {"NEXT"}, {"NEXT"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);
    // The inner DO overwrites the outer count of 3, so there are two passes and not six. The
    // second NEXT finds the counter used up and goes on.
    EXPECT_EQ(s.dataWritten().size(), 2u);
    EXPECT_EQ(s.rows.visitedRows(), (std::vector<int>{0, 1, 2, 3, 2, 3, 4, 5}));
}

TEST(Loops, NextWithoutDoUsesWhatTheRegisterHolds)
{
    ScriptRun s;
    s.state.loopCounter = 2; // left by an earlier run, which a run does not reset
    s.state.loopStartRow = 0;
    s.load({{"SET_DATA", "1"}, {"NEXT"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);
    // The counter goes from 2 to 1, which jumps back to row 0, and then to 0, which lets the run
    // reach STOP.
    EXPECT_EQ(s.rows.visitedRows(), (std::vector<int>{0, 1, 0, 1, 2}));
}

TEST(Loops, JumpingBackOntoDoStartsItsLoopAgain)
{
    ScriptRun s;
    s.load({{"DO", "2"}, {"SET_DATA", "1"}, {"NEXT"}, {"DO", "1"}, {"NEXT"}, {"GOTO", "1"}});
    // The inner DO 1 leaves the counter at 0; going back to the first DO gives its body two passes again.
    s.pressRun();
    // One round is eight rows: 0, 1, 2, 1, 2, 3, 4, 5. Stopping 1 ms before the sixteenth period
    // leaves out only the second GOTO, so two full rounds of two writes each are seen.
    s.runFor(16 * ScriptRun::kResolution - 1);
    s.pressStop();
    EXPECT_EQ(s.dataWritten().size(), 4u);
}

} // namespace
