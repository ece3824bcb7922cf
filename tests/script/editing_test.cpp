// The selection steps, ButEnter, ButDelete and ButNew, seen through the boxes, the buttons, the list and the
// main window's step and stop controls.
#include "editorfixture.h"
#include "tests/support/casenames.h"

#include <QGroupBox>
#include <QTest>
#include <random>

namespace {

// Drives one editor, built by the fixture over its own state and a fake main window, and judges it
// by the boxes, the buttons, the list rows and the log of step and stop calls. Most tests begin
// with load(), which clears that log after selecting a row, so host.calls then holds just what the
// tested action caused. A change of selection runs one group of steps for the row that is lost and
// another for the row that is gained, and the tests pin both groups and their order. After edits
// state.rowCount is compared as well, because it must agree with the table.
TEST_F(EditorTest, StartsWithTheOneStopRowAndNothingSelected)
{
    EXPECT_EQ(shownRows(), (std::vector<QStringList>{{"1", "STOP", " ", " ", " ", " ", " "}}));
    EXPECT_EQ(state.rowCount, 1);
    EXPECT_EQ(editor.selectedRow(), -1);
    // Seven empty strings: with nothing selected the boxes are really empty, not filled with the "
    // " that a blank cell of a selected row shows.
    EXPECT_EQ(boxes(), QStringList(7));
    EXPECT_FALSE(button("ButEnter")->isEnabled());
    EXPECT_FALSE(button("ButDelete")->isEnabled());
    EXPECT_TRUE(host.calls.isEmpty());

    // The fixture enables its own editor, so the state the constructor leaves can be seen only on
    // a second one.
    MainState fresh;
    FakeEditorHost freshHost;
    ScriptEditor built(fresh, freshHost);
    EXPECT_FALSE(built.isEnabled()); // manual mode at start
    EXPECT_EQ(built.objectName(), "GroupBox1");
    EXPECT_EQ(built.title(), "Скрипт");
}

TEST_F(EditorTest, SelectingARowShowsItsCellsUnchanged)
{
    // One cell holds a blank and the next is empty, and the boxes must keep the two apart: nothing
    // is trimmed or filled in.
    editor.setRows({{"SET_DATA", "7", " ", "", "x y", "note"}, plainRow("STOP")});
    editor.selectRow(0);

    EXPECT_EQ(boxes(), (QStringList{"1", "SET_DATA", "7", " ", "", "x y", "note"}));
    EXPECT_TRUE(changeable());
}

struct ProtectionCase {
    const char* name;
    QString command;
    bool protectedRow;
};

// GoogleTest finds this overload by the argument's type and prints the case name in a failure
// instead of the raw bytes.
void PrintTo(const ProtectionCase& c, std::ostream* out)
{
    *out << c.name;
}

// The comparison with STOP is exact: a blank on either side or a different case makes it an
// ordinary row that can be edited and deleted.
const ProtectionCase kProtection[] = {
    {"Stop", "STOP", true},          {"TrailingSpace", "STOP ", false}, {"LeadingSpace", " STOP", false},
    {"MixedCase", "Stop", false},    {"LowerCase", "stop", false},      {"Other", "WAIT", false},
};

class StopProtection : public EditorTest, public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(StopProtection, OnlyTheExactWordLocksTheRow)
{
    // Row 0 is selected first, so selecting row 1 below is a real change of selection that works
    // out the enabled states anew.
    load({"A", GetParam().command, "B"}, 0);
    editor.selectRow(1);

    EXPECT_EQ(box("Edit5")->text(), GetParam().command);
    EXPECT_EQ(stopProtected(), GetParam().protectedRow);
    EXPECT_EQ(changeable(), !GetParam().protectedRow);
    // Protection covers the command box and the two buttons. The parameter and comment boxes stay
    // enabled even on a locked row.
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit6"})
        EXPECT_TRUE(box(name)->isEnabled()) << name;
}

INSTANTIATE_TEST_SUITE_P(Commands, StopProtection, ::testing::ValuesIn(kProtection), PrintedName());

struct HostCase {
    const char* name;
    bool programming;
    bool running;
    bool stepEnabled;
};

void PrintTo(const HostCase& c, std::ostream* out)
{
    *out << c.name;
}

// Stepping needs programming mode and a script that is not running. The stop control is released
// in all three cases.
const HostCase kHostStates[] = {
    {"ProgrammingStopped", true, false, true},
    {"ProgrammingRunning", true, true, false},
    {"Manual", false, false, false},
};

class SelectionHost : public EditorTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(SelectionHost, ASelectedRowSetsTheStepButtonAndReleasesStop)
{
    // load() selects under the fake's default flags, programming and not running. The flags set
    // next take effect at the following selection, since the fake tells the editor nothing when
    // they change.
    load({"A", "B", "STOP"}, 2);
    host.programming = GetParam().programming;
    host.running = GetParam().running;

    editor.selectRow(0);

    EXPECT_EQ(host.stepEnabled, GetParam().stepEnabled);
    EXPECT_FALSE(host.stopPressed);
}

INSTANTIATE_TEST_SUITE_P(Modes, SelectionHost, ::testing::ValuesIn(kHostStates), PrintedName());

TEST_F(EditorTest, MovingTheSelectionRunsTheLosersStepsFirst)
{
    load({"A", "B", "STOP"}, 0);

    editor.selectRow(1);

    // The first two entries belong to row 0 losing the selection, the last two to row 1 gaining
    // it. In the opposite order the editor would end with stepping off and stop pressed although a
    // row is selected.
    EXPECT_EQ(host.calls, (QStringList{"step off", "stop down", "step on", "stop up"}));
    EXPECT_EQ(boxes(), (QStringList{"2", "B", " ", " ", " ", " ", " "}));
    EXPECT_TRUE(host.stepEnabled);
    EXPECT_FALSE(host.stopPressed);
}

TEST_F(EditorTest, ALostSelectionWithNoRowLeftEmptiesTheBoxesAndPressesStop)
{
    load({"A", "STOP"}, 0);

    // With no row left to take the selection, the losing steps run alone and their effects remain.
    editor.setRows({});

    EXPECT_EQ(host.calls, (QStringList{"step off", "stop down"}));
    EXPECT_EQ(boxes(), QStringList(7));
    EXPECT_FALSE(button("ButEnter")->isEnabled());
    EXPECT_FALSE(button("ButDelete")->isEnabled());
    EXPECT_EQ(editor.selectedRow(), -1);
    EXPECT_EQ(state.rowCount, 0);
}

TEST_F(EditorTest, ClearingTheSelectionSelectsTheLastRowAgain)
{
    load({"A", "B", "STOP"}, 0);
    host.programming = false; // as manual mode clears it

    editor.clearSelection();

    EXPECT_EQ(editor.selectedRow(), 2);
    // The third entry is "step off" because the newly selected row finds programming mode cleared.
    // Stop is released all the same.
    EXPECT_EQ(host.calls, (QStringList{"step off", "stop down", "step off", "stop up"}));
    EXPECT_EQ(boxes(), (QStringList{"3", "STOP", " ", " ", " ", " ", " "}));
}

TEST_F(EditorTest, ClickingBelowTheLastRowSelectsTheLastRow)
{
    load({"A", "B", "STOP"}, 0);
    // Item positions are relative to the viewport, and the viewport is the widget that receives
    // the mouse events.
    QWidget* area = list()->viewport();
    const QPoint below(10, area->height() - 3);
    // Makes sure the point lies on empty space. Were it on a row, the test would only repeat an
    // ordinary row click.
    ASSERT_FALSE(list()->indexAt(below).isValid());

    QTest::mouseClick(area, Qt::LeftButton, {}, below);

    EXPECT_EQ(editor.selectedRow(), 2);
    EXPECT_EQ(box("Edit7")->text(), "3");
    EXPECT_TRUE(stopProtected());
}

TEST_F(EditorTest, ClickingARowSelectsIt)
{
    load({"A", "B", "STOP"}, 2);

    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(list()->model()->index(1, 3)).center());

    EXPECT_EQ(editor.selectedRow(), 1);
    EXPECT_EQ(box("Edit5")->text(), "B");
}

TEST_F(EditorTest, SelectingARowScrollsItFullyIntoView)
{
    // Far more rows than a 400 pixel high editor can show, so the selections below have to scroll.
    editor.setRows(plainRows(QStringList(500, "WAIT")));

    // From the last row to the first and then to the middle, so the list scrolls in both
    // directions.
    for (int row : {499, 0, 250}) {
        editor.selectRow(row);
        const QRect place = list()->visualRect(list()->model()->index(row, 0));
        EXPECT_TRUE(list()->viewport()->rect().contains(place)) << row;
    }
}

TEST_F(EditorTest, ButEnterWritesTheBoxesAsTypedButNeverTheNumber)
{
    load({"A", "B", "STOP"}, 1);
    // A read-only box refuses typing but not setText, so a false number can be planted here. The
    // row must still show 2.
    box("Edit7")->setText("99");
    box("Edit5")->clear();
    box("Edit1")->setText(" 12 ");
    box("Edit2")->clear();
    box("Edit3")->setText("x");
    box("Edit4")->clear();
    box("Edit6")->setText("Комментарий");

    QTest::mouseClick(button("ButEnter"), Qt::LeftButton);

    // Cleared boxes store empty strings where the row had " ", and the blanks around 12 survive.
    EXPECT_EQ(shownRow(1), (QStringList{"2", "", " 12 ", "", "x", "", "Комментарий"}));
    EXPECT_EQ(commands(), (QStringList{"A", "", "STOP"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
}

TEST_F(EditorTest, ARowWrittenAsStopIsProtectedOnlyFromItsNextSelection)
{
    load({"A", "B", "STOP"}, 0);
    box("Edit5")->setText("STOP");

    editor.ButEnterClick();

    // Writing the row leaves the enabled states as they were set when it was still "A". Leaving
    // the row and coming back works them out from the new command.
    EXPECT_TRUE(changeable());
    editor.selectRow(1);
    editor.selectRow(0);
    EXPECT_TRUE(stopProtected());
}

TEST_F(EditorTest, ButDeleteRemovesTheRowAndSelectsTheRenumberedLastRow)
{
    load({"A", "B", "C", "STOP"}, 1);

    QTest::mouseClick(button("ButDelete"), Qt::LeftButton);

    EXPECT_EQ(commands(), (QStringList{"A", "C", "STOP"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(state.rowCount, 3);
    // Index 2 is the last of the three remaining rows. The selection does not stay at index 1,
    // where "C" has moved up.
    EXPECT_EQ(editor.selectedRow(), 2);
    EXPECT_EQ(boxes(), (QStringList{"3", "STOP", " ", " ", " ", " ", " "}));
    EXPECT_TRUE(stopProtected());
    EXPECT_EQ(host.calls, (QStringList{"step off", "stop down", "step on", "stop up"}));
}

TEST_F(EditorTest, ButDeleteOfTheLastRowSelectsTheNewLastRow)
{
    // Without a STOP row the last row can be deleted. Its index 1 no longer exists afterwards, so
    // the selection has to fall back to 0.
    load({"A", "B"}, 1);

    editor.ButDeleteClick();

    EXPECT_EQ(commands(), QStringList{"A"});
    EXPECT_EQ(editor.selectedRow(), 0);
    EXPECT_EQ(boxes(), (QStringList{"1", "A", " ", " ", " ", " ", " "}));
}

TEST_F(EditorTest, ButNewReplacesTheScriptWithTheStopRowSelected)
{
    load({"A", "B", "STOP"}, 0);
    // Any count other than 0 would do; it shows that ButNew resets it.
    state.loadedSectionCount = 5;

    editor.ButNewClick();

    EXPECT_EQ(shownRows(), (std::vector<QStringList>{{"1", "STOP", " ", " ", " ", " ", " "}}));
    EXPECT_EQ(state.rowCount, 1);
    EXPECT_EQ(state.loadedSectionCount, 0);
    EXPECT_EQ(editor.selectedRow(), 0);
    EXPECT_EQ(boxes(), (QStringList{"1", "STOP", " ", " ", " ", " ", " "}));
    EXPECT_TRUE(stopProtected());
}

TEST_F(EditorTest, ButNewBeforeAnySelectionSelectsTheStopRow)
{
    editor.ButNewClick();

    EXPECT_EQ(editor.selectedRow(), 0);
    // Nothing was selected before, so the losing steps are absent and only the gaining pair is
    // logged.
    EXPECT_EQ(host.calls, (QStringList{"step on", "stop up"}));
}

TEST_F(EditorTest, OpeningAFileSelectsItsLastRow)
{
    load({"STOP"}, 0);

    editor.setRows(plainRows({"SET_DATA", "WAIT", "GOTO"}));
    editor.selectLastRow();

    EXPECT_EQ(state.rowCount, 3);
    EXPECT_EQ(editor.selectedRow(), 2);
    EXPECT_EQ(box("Edit5")->text(), "GOTO");
    EXPECT_TRUE(host.stepEnabled);
}

TEST_F(EditorTest, TheErrorReportGoesIntoTheCommentBox)
{
    load({"SET_DATA", "STOP"}, 0);

    editor.setCommentBoxText("0: Error");

    EXPECT_EQ(box("Edit6")->text(), "0: Error");
    // Column 6 is the comment cell. The report fills the box alone, and the table keeps its blank.
    EXPECT_EQ(shownRow(0)[6], " ");
}

TEST_F(EditorTest, NumbersStayPositionsThroughRandomEditing)
{
    // A fixed seed repeats the same edits on each run, so a reported step number can be reached
    // again.
    std::mt19937 random(20240611);
    const std::vector<void (ScriptEditor::*)()> insertions{
        &ScriptEditor::insertSetDataRow, &ScriptEditor::insertSendDataRow, &ScriptEditor::insertTriggerRow,
        &ScriptEditor::insertSetCntrlRow, &ScriptEditor::insertGetStatRow, &ScriptEditor::insertMonitorRow,
        &ScriptEditor::ButDelayClick,     &ScriptEditor::ButGotoClick,     &ScriptEditor::ButIfClick,
        &ScriptEditor::ButDoClick};
    // Gives the loop a selected STOP row to start from, so the row count it divides by is never 0.
    editor.ButNewClick();

    for (int step = 0; step < 400; ++step) {
        const int rows = state.rowCount;
        switch (random() % 3) {
        case 0:
            (editor.*insertions[random() % insertions.size()])();
            break;
        case 1:
            // A direct call is not held back by a disabled button as a click would be, so the test
            // asks first.
            if (button("ButDelete")->isEnabled())
                editor.ButDeleteClick();
            break;
        default:
            editor.selectRow(int(random() % unsigned(rows)));
        }
        // Built from the model's own row count, so that comparing its size with state.rowCount
        // checks two separately kept numbers.
        QStringList expected;
        for (int i = 1; i <= int(list()->model()->rowCount()); ++i)
            expected << QString::number(i);
        ASSERT_EQ(numbers(), expected) << "step " << step;
        ASSERT_EQ(state.rowCount, int(expected.size())) << "step " << step;
        ASSERT_GE(editor.selectedRow(), 0) << "step " << step;
        ASSERT_EQ(box("Edit7")->text().isEmpty(), false) << "step " << step;
    }
    // Nothing deletes the final STOP row.
    EXPECT_EQ(commands().last(), "STOP");
}

TEST_F(EditorTest, TheBoxesTakeTheTabKeyInTheirOrder)
{
    QStringList order;
    QWidget* widget = box("Edit1");
    for (int i = 0; i < 7; ++i) {
        order << widget->objectName();
        // The focus chain is a ring through all widgets of the window, so the walk skips those
        // that are not line edits. It moves before it tests, or it would stay on the same box.
        do
            widget = widget->nextInFocusChain();
        while (!qobject_cast<QLineEdit*>(widget));
    }
    // The order differs from that of a row: the command box follows the parameters, and the number
    // box comes last.
    EXPECT_EQ(order, (QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"}));
    EXPECT_TRUE(box("Edit7")->isReadOnly());
}

} // namespace
