// Rows added from the panel and the command group: their cells, their place, the echo in the boxes.
#include "editorfixture.h"
#include "tests/support/casenames.h"

#include <functional>

namespace {

// Checks what the adding commands write, first cell by cell, then by place, then for the loop
// command and the empty table. A command reads its values from the state, puts its row before the
// selected one and echoes it in the boxes. The selection stays with the same row, which moves down
// by one, so for a while the boxes describe the new row and not the selected one. Unused cells
// hold " " in the table but are echoed as empty boxes, hence the two lists in a case. The loop
// command differs: it selects its own NEXT row, so that later rows land inside the loop.
struct InsertionCase {
    const char* name;
    std::function<void(MainState&)> setUp;
    void (ScriptEditor::*insert)();
    QStringList cells; // command, Par1..Par4, comment
    QStringList echo;  // Edit5, Edit1..Edit4, Edit6
};

void PrintTo(const InsertionCase& c, std::ostream* out)
{
    *out << c.name;
}

// For commands whose cells do not depend on the state.
void noChange(MainState&) {}

// The extreme values pin the types: 4000000000 and 4294967295 do not fit a signed 32-bit integer,
// while -20, -5 and -3 would turn into huge numbers if they were written as unsigned.
const InsertionCase kInsertions[] = {
    {"SetData", [](MainState& s) { s.dataValue = 200; }, &ScriptEditor::insertSetDataRow,
     {"SET_DATA", "200", " ", " ", " ", " "}, {"SET_DATA", "200", "", "", "", ""}},
    {"SendData",
     [](MainState& s) {
         // Three different numbers, so two cells written in the wrong order would show. The data
         // goes first, then the control value before and the one after.
         s.dataValue = 5;
         s.sendControlBefore = 9;
         s.sendControlAfter = 1;
     },
     &ScriptEditor::insertSendDataRow, {"SEND_DATA", "5", "9", "1", " ", " "}, {"SEND_DATA", "5", "9", "1", "", ""}},
    {"SetCntrl", [](MainState& s) { s.controlValue = 11; }, &ScriptEditor::insertSetCntrlRow,
     {"SET_CNTRL", "11", " ", " ", " ", " "}, {"SET_CNTRL", "11", "", "", "", ""}},
    {"TriggerWithNegativeHighTime",
     [](MainState& s) {
         s.genHighMs = -20;
         s.genLowMs = 250;
         s.genValue = 1;
         s.genToggleMask = 255;
     },
     &ScriptEditor::insertTriggerRow, {"TRIGGER", "-20", "250", "1", "255", " "},
     {"TRIGGER", "-20", "250", "1", "255", ""}},
    {"GetStat", noChange, &ScriptEditor::insertGetStatRow, {"GET_STAT", "Result", " ", " ", " ", " "},
     {"GET_STAT", "Result", "", "", "", ""}},
    {"MonitorAt49StopsPolling", [](MainState& s) { s.monitorPeriodMs = 49; }, &ScriptEditor::insertMonitorRow,
     {"MONITOR", "Result", "49", "31", "STOP", "Стоп мониторинг"},
     {"MONITOR", "Result", "49", "31", "STOP", "Стоп мониторинг"}},
    {"MonitorAt50StartsPolling",
     [](MainState& s) {
         // The shortest period that starts monitoring; 49 in the case above still stops it. The
         // mask 17 replaces the 31 that the other monitor cases show without setting it.
         s.monitorPeriodMs = 50;
         s.monitorMask = 17;
     },
     &ScriptEditor::insertMonitorRow, {"MONITOR", "Result", "50", "17", "STOP", "Старт мониторинг"},
     {"MONITOR", "Result", "50", "17", "STOP", "Старт мониторинг"}},
    {"MonitorPeriodIsUnsigned", [](MainState& s) { s.monitorPeriodMs = 4000000000u; },
     &ScriptEditor::insertMonitorRow, {"MONITOR", "Result", "4000000000", "31", "STOP", "Старт мониторинг"},
     {"MONITOR", "Result", "4000000000", "31", "STOP", "Старт мониторинг"}},
    {"WaitWithNegativeDelay", [](MainState& s) { s.waitDelayMs = -5; }, &ScriptEditor::ButDelayClick,
     {"WAIT", "-5", " ", " ", " ", " "}, {"WAIT", "-5", "", "", "", ""}},
    {"GotoTargetIsUnsigned", [](MainState& s) { s.gotoTarget = 4294967295u; }, &ScriptEditor::ButGotoClick,
     {"GOTO", "4294967295", " ", " ", " ", " "}, {"GOTO", "4294967295", "", "", "", ""}},
    {"IfStopIgnoresTarget",
     [](MainState& s) {
         s.ifCompareNotEqual = 0;
         s.ifActionGoto = 0;
         // Set on purpose although the action is STOP: the last parameter must read STOP and not
         // 7.
         s.ifGotoTarget = 7;
         s.ifMask = 17;
     },
     &ScriptEditor::ButIfClick, {"IF", "Result", "=", "17", "STOP", " "}, {"IF", "Result", "=", "17", "STOP", ""}},
    {"IfGotoWritesTarget",
     [](MainState& s) {
         // With both switches at 1 the comparison becomes "!=" and the target 7 takes the place of
         // STOP. The mask is left alone and comes out as 0.
         s.ifCompareNotEqual = 1;
         s.ifActionGoto = 1;
         s.ifGotoTarget = 7;
     },
     &ScriptEditor::ButIfClick, {"IF", "Result", "!=", "0", "7", " "}, {"IF", "Result", "!=", "0", "7", ""}},
    {"IfNegativeTarget",
     [](MainState& s) {
         s.ifActionGoto = 1;
         s.ifGotoTarget = -3;
     },
     &ScriptEditor::ButIfClick, {"IF", "Result", "=", "0", "-3", " "}, {"IF", "Result", "=", "0", "-3", ""}},
};

class InsertionLayout : public EditorTest, public ::testing::WithParamInterface<InsertionCase> {};

TEST_P(InsertionLayout, GoesBeforeTheStopRowAndEchoesItsValues)
{
    const InsertionCase& c = GetParam();
    // Has to come before the insertion, which copies the values into the row as text.
    c.setUp(state);
    editor.selectLastRow();

    (editor.*c.insert)();

    EXPECT_EQ(shownRow(0), QStringList{"1"} + c.cells);
    EXPECT_EQ(shownRow(1), (QStringList{"2", "STOP", " ", " ", " ", " ", " "}));
    // The number box shows 1, the number of the new row, although the selected STOP row is now
    // number 2.
    EXPECT_EQ(boxes(), QStringList{"1"} + c.echo);
    EXPECT_EQ(state.rowCount, 2);
    // The selection stays on the STOP row, and so do the enabled states it set.
    EXPECT_EQ(editor.selectedRow(), 1);
    EXPECT_TRUE(stopProtected());
}

INSTANTIATE_TEST_SUITE_P(Rows, InsertionLayout, ::testing::ValuesIn(kInsertions), PrintedName());

struct PlaceCase {
    const char* name;
    QStringList before;
    int selected;
    QStringList after;
    int selectedAfter;
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

// In ThirdOfFive the selected "C" is at index 2. WAIT takes that index and "C" moves to 3, which
// is the selection expected afterwards.
const PlaceCase kPlaces[] = {
    {"ThirdOfFive", {"A", "B", "C", "D", "STOP"}, 2, {"A", "B", "WAIT", "C", "D", "STOP"}, 3},
    {"First", {"A", "B", "STOP"}, 0, {"WAIT", "A", "B", "STOP"}, 1},
    {"OnlyRow", {"STOP"}, 0, {"WAIT", "STOP"}, 1},
};

class InsertionPlace : public EditorTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(InsertionPlace, TakesTheSelectedRowsPlaceAndRenumbers)
{
    const PlaceCase& c = GetParam();
    load(c.before, c.selected);

    editor.ButDelayClick();

    EXPECT_EQ(commands(), c.after);
    QStringList expectedNumbers;
    for (int i = 1; i <= int(c.after.size()); ++i)
        expectedNumbers << QString::number(i);
    EXPECT_EQ(numbers(), expectedNumbers);
    EXPECT_EQ(state.rowCount, int(c.after.size()));
    EXPECT_EQ(editor.selectedRow(), c.selectedAfter);
    // The new row has the index that was selected before, so its number is that index plus one: 3
    // for ThirdOfFive.
    EXPECT_EQ(box("Edit7")->text(), QString::number(c.selected + 1));
    EXPECT_EQ(box("Edit5")->text(), "WAIT");
    // Only the boxes' texts change: the selected row's enabled states stay, and no step is set again.
    EXPECT_TRUE(host.calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, InsertionPlace, ::testing::ValuesIn(kPlaces), PrintedName());

TEST_F(EditorTest, ButDoAtTheEndOpensALoopThatTheNextRowsFill)
{
    load({"SET_DATA", "STOP"}, 1);
    // The number of passes, expected as Par1 of the DO row.
    state.loopCountSetting = 12;

    editor.ButDoClick();

    EXPECT_EQ(commands(), (QStringList{"SET_DATA", "DO", "NEXT", "STOP"}));
    EXPECT_EQ(shownRow(1), (QStringList{"2", "DO", "12", " ", " ", " ", " "}));
    EXPECT_EQ(shownRow(2), (QStringList{"3", "NEXT", " ", " ", " ", " ", " "}));
    EXPECT_EQ(state.rowCount, 4);
    // DO and NEXT take the indexes 1 and 2 ahead of STOP, and the selection leaves STOP for NEXT.
    EXPECT_EQ(editor.selectedRow(), 2);
    // The parameter boxes are empty although NEXT holds blanks, so the echo must be written after
    // the selection has filled the boxes.
    EXPECT_EQ(boxes(), (QStringList{"3", "NEXT", "", "", "", "", ""}));
    EXPECT_TRUE(changeable());
    // The selection moves just once, from STOP to NEXT, even though two rows are added. The move
    // is also what makes the boxes changeable again.
    EXPECT_EQ(host.calls, (QStringList{"step off", "stop down", "step on", "stop up"}));

    // NEXT is selected at index 2, so WAIT goes between DO and NEXT, and NEXT moves on to 3.
    editor.ButDelayClick();

    EXPECT_EQ(commands(), (QStringList{"SET_DATA", "DO", "WAIT", "NEXT", "STOP"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(editor.selectedRow(), 3);
    EXPECT_EQ(state.rowCount, 5);
}

TEST_F(EditorTest, AnInsertionIntoAnEmptyTableAppendsAndSelectsTheRow)
{
    load({"A"}, 0);
    // Emptying a loaded table takes the selection away and disables the buttons, so the test also
    // covers the way back from that state.
    editor.setRows({});
    ASSERT_EQ(editor.selectedRow(), -1);
    state.dataValue = 3;

    editor.insertSetDataRow();

    // There is no selected row to go before, so the row is appended and then selected itself,
    // which enables the buttons again.
    EXPECT_EQ(shownRows(), (std::vector<QStringList>{{"1", "SET_DATA", "3", " ", " ", " ", " "}}));
    EXPECT_EQ(state.rowCount, 1);
    EXPECT_EQ(editor.selectedRow(), 0);
    EXPECT_EQ(boxes(), (QStringList{"1", "SET_DATA", "3", "", "", "", ""}));
    EXPECT_TRUE(changeable());
}

TEST_F(EditorTest, ButDoIntoAnEmptyTableAppendsTheLoopWithNextSelected)
{
    editor.setRows({});

    editor.ButDoClick();

    EXPECT_EQ(commands(), (QStringList{"DO", "NEXT"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
    EXPECT_EQ(state.rowCount, 2);
    // NEXT is selected here too, not DO, so the next insertion goes into the loop just as it does
    // in a filled table.
    EXPECT_EQ(editor.selectedRow(), 1);
    EXPECT_EQ(boxes(), (QStringList{"2", "NEXT", "", "", "", "", ""}));
}

} // namespace
