// A cell that does not convert: the comment box, the values stored before it, and the next row.
#include "fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Rows start one R apart and the first starts at R, not at 0, so a failure in the second row ends
// the run at 2 * R = 10 ms.
constexpr int64_t R = ScriptRun::kResolution;

// One bad row and what it must leave behind. currentRowAfter counts from 0 while the sentence
// counts rows from 1: the bad row has index 1, so 2 means the run had moved past it and 1 means it
// stayed there.
struct FailureCase {
    const char* name;
    Row row;
    int32_t currentRowAfter;
    // The failing cell, named for the second row.
    const char* sentence;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class FailingRow : public testing::TestWithParam<FailureCase> {};

TEST_P(FailingRow, ReportsItsIndexStopsAndActsNoFurther)
{
    const FailureCase& c = GetParam();
    ScriptRun s;
    // The bad row sits between two good ones: the byte 1 shows that the run got as far as the bad
    // row, and a 3 on the port would show that it went on after the error.
    s.load({{"SET_DATA", "1"}, c.row, {"SET_DATA", "3"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);

    EXPECT_EQ(s.host.comments, std::vector<QString>{"1: Error"});
    EXPECT_EQ(s.host.sentences, std::vector<QString>{QString::fromUtf8(c.sentence)});
    EXPECT_EQ(s.host.stopTimes, std::vector<int64_t>{2 * R});
    // The bad row itself writes nothing, not even when only its last cell is bad, so a command has
    // to convert its cells before it touches the port.
    EXPECT_EQ(s.writes(), std::vector<PortAccess>{dataWrite(R, 1)});
    EXPECT_EQ(s.state.currentRow, c.currentRowAfter);
    EXPECT_FALSE(s.generator.running());
    EXPECT_FALSE(s.monitor.running());
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

// GOTO and IF leave currentRow on the failing row, the other commands leave it on the next one.
// "2OO" is spelt with letters O, "12 " fails for its trailing space, and 2147483648 is one more
// than int32_t can hold. IfTarget uses mask 0 with "=", which always holds, because the target is
// read only when the condition holds.
INSTANTIATE_TEST_SUITE_P(
    Rows, FailingRow,
    testing::Values(FailureCase{"SetData", {"SET_DATA", "2OO"}, 2, "Строка 2, Пар.1: «2OO» — не число"},
                    FailureCase{"SetDataBlank", {"SET_DATA", " "}, 2, "Строка 2, Пар.1: « » — не число"},
                    FailureCase{"SendDataPar2", {"SEND_DATA", "1", "abc", "0"}, 2, "Строка 2, Пар.2: «abc» — не число"},
                    FailureCase{"SendDataPar3", {"SEND_DATA", "1", "1", "abc"}, 2, "Строка 2, Пар.3: «abc» — не число"},
                    FailureCase{"SendDataPar1", {"SEND_DATA", "abc", "1", "0"}, 2, "Строка 2, Пар.1: «abc» — не число"},
                    FailureCase{"SetCntrl", {"SET_CNTRL", "12 "}, 2, "Строка 2, Пар.1: «12 » — не число"},
                    FailureCase{"Wait", {"WAIT", "abc"}, 2, "Строка 2, Пар.1: «abc» — не число"},
                    FailureCase{"TriggerPar1", {"TRIGGER", "abc", "250", "1", "1"}, 2, "Строка 2, Пар.1: «abc» — не число"},
                    FailureCase{"TriggerPar4", {"TRIGGER", "500", "250", "1", "abc"}, 2, "Строка 2, Пар.4: «abc» — не число"},
                    FailureCase{"MonitorPeriod", {"MONITOR", "Result", "abc", "16", "STOP"}, 2,
                                "Строка 2, Пар.2: «abc» — не число"},
                    FailureCase{"MonitorMask", {"MONITOR", "Result", "100", "abc", "STOP"}, 2,
                                "Строка 2, Пар.3: «abc» — не число"},
                    FailureCase{"Goto", {"GOTO", "2147483648"}, 1, "Строка 2, Пар.1: «2147483648» — не число"},
                    FailureCase{"IfMask", {"IF", "Result", "=", "abc", "STOP"}, 1, "Строка 2, Пар.3: «abc» — не число"},
                    FailureCase{"IfTarget", {"IF", "Result", "=", "0", "x"}, 1, "Строка 2, Пар.4: «x» — не число"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
    const char* name;
    Row row;
    std::function<void(const MainState&)> check;
};

void PrintTo(const StoredCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoredBeforeFailure : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredBeforeFailure, ValuesConvertedBeforeTheBadCellStay)
{
    ScriptRun s;
    // The bad row comes first, so a field it does not reach still has the value of a fresh
    // MainState.
    s.load({GetParam().row, {"STOP"}});
    s.pressRun();
    s.runFor(1000);
    // An assertion that ends the test: if the row did not fail, the stored values would say
    // nothing about a failure.
    ASSERT_EQ(s.host.comments, std::vector<QString>{"0: Error"});
    GetParam().check(s.state);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoredBeforeFailure,
    testing::Values(
        StoredCase{"SendDataBadPar2KeepsBothControlBytes",
                   {"SEND_DATA", "1", "abc", "7"},
                   [](const MainState& st) {
                       // Par2 is converted before Par3, so the good 7 is not stored either and
                       // both fields keep their initial 1 and 0.
                       EXPECT_EQ(st.sendControlBefore, 1);
                       EXPECT_EQ(st.sendControlAfter, 0);
                   }},
        StoredCase{"SendDataBadPar1TakesBothControlBytes",
                   {"SEND_DATA", "abc", "9", "7"},
                   [](const MainState& st) {
                       // Par1 is converted after Par2 and Par3, so 9 and 7 are already in the
                       // state when "abc" fails.
                       EXPECT_EQ(st.sendControlBefore, 9);
                       EXPECT_EQ(st.sendControlAfter, 7);
                   }},
        StoredCase{"TriggerBadPar4TakesTheOtherThree",
                   {"TRIGGER", "300", "200", "$AA", "abc"},
                   [](const MainState& st) {
                       EXPECT_EQ(st.genHighMs, 300);
                       EXPECT_EQ(st.genLowMs, 200);
                       EXPECT_EQ(st.genValue, 0xAA);
                       // Still the initial mask: only the cell that failed is left out.
                       EXPECT_EQ(st.genToggleMask, 1);
                   }},
        StoredCase{"MonitorBadMaskTakesThePeriod",
                   {"MONITOR", "Result", "120", "abc", "STOP"},
                   [](const MainState& st) {
                       EXPECT_EQ(st.monitorPeriodMs, 120u);
                       EXPECT_EQ(st.monitorMask, 31);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FailingRows, TriggerWithBadCellStopsTheRunningGenerator)
{
    ScriptRun s;
    s.load({{"TRIGGER", "500", "250", "1", "1"}, {"TRIGGER", "500", "250", "1", "abc"}, {"STOP"}});
    s.pressRun();
    // 60 ms is enough to reach the second TRIGGER but well inside the first one's 500 ms high
    // phase.
    s.runFor(R + 50 + R);
    EXPECT_EQ(s.host.comments, std::vector<QString>{"1: Error"});
    EXPECT_FALSE(s.generator.running());
    const size_t writes = s.writes().size();
    // A generator still running at 500 + 250 ms per period would change the data several times in
    // these 5 seconds.
    s.runFor(5000);
    EXPECT_EQ(s.writes().size(), writes);
}

} // namespace
