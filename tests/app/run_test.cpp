// Scripts run in the window: the timed run, the single step, and every way a run ends.
#include "tests/app/windowfixture.h"

#include "port/registers.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>

namespace {

// Drives the main window through scripts as a user would: the tests load rows, click run, stop or
// step, and move a manual clock forward. Timed work waits for clock.advance, so port writes can be
// checked to the millisecond and queued events counted. The Run fixture fills the table and reads
// the lock state from the controls themselves, while RunMarker builds on it to look at what the
// list displays for the row being run. Cells a test leaves out are filled with a single space.
ScriptRow row(const char* command, const char* par1 = " ", const char* par2 = " ", const char* par3 = " ",
              const char* par4 = " ")
{
    return {QString::fromUtf8(command), QString::fromUtf8(par1), QString::fromUtf8(par2), QString::fromUtf8(par3),
            QString::fromUtf8(par4), QStringLiteral(" ")};
}

} // namespace

class Run : public WindowTest {
protected:
    void load(std::vector<ScriptRow> rows)
    {
        click("ButTrigger");
        form->GroupBox1->setRows(std::move(rows));
        // Leaves the selection away from the first row in scripts of two or more rows, so a run
        // that begins at the top shows that it does not start from the selection.
        form->GroupBox1->selectLastRow();
        // Cleared last, so that writes() holds what the script sends and not the pulse the window
        // sends at start-up.
        port->trace.clear();
    }
    bool running() { return form->ButRun->isChecked(); }
    // The controls a run locks, all of them, as the user sees them.
    bool locked()
    {
        return !form->ToolBar1->isEnabled() && !form->ToolBar2->isEnabled() && !form->GroupBox1->isEnabled() &&
               !form->PanelButton->isEnabled() && !form->New1->isEnabled() && !form->Open1->isEnabled() &&
               !form->Save1->isEnabled() && !form->Program1->isEnabled() && !form->Hand1->isEnabled();
    }
    // Not the exact opposite of locked(): a half-locked window makes both return false, so a test
    // must ask for the state it expects rather than negate the other.
    bool unlocked()
    {
        return form->ToolBar1->isEnabled() && form->ToolBar2->isEnabled() && form->GroupBox1->isEnabled() &&
               form->PanelButton->isEnabled() && form->GroupData->isEnabled() && form->GroupMisc->isEnabled() &&
               form->New1->isEnabled() && form->Hand1->isEnabled();
    }
};

TEST_F(Run, TheInitialScriptStopsOneResolutionAfterTheClick)
{
    load({row("STOP")});
    click("ButRun");
    EXPECT_TRUE(running());
    EXPECT_TRUE(locked());
    EXPECT_TRUE(form->Run2->isChecked());
    EXPECT_FALSE(form->ButStep->isEnabled());
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Выполнение"));
    // The timer resolution is 1 ms, so this single tick is enough to execute the first row, which
    // is STOP.
    clock.advance(1);
    EXPECT_FALSE(running());
    EXPECT_TRUE(form->ButStop->isChecked());
    EXPECT_TRUE(form->Stop1->isChecked());
    EXPECT_TRUE(unlocked());
    EXPECT_FALSE(form->ButStep->isEnabled());
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Останов"));
}

TEST_F(Run, RowsDriveThePortAndTheLampsFollow)
{
    load({row("SET_DATA", "85"), row("SEND_DATA", "170", "4", "0"), row("STOP")});
    const int64_t start = clock.nowMs();
    click("ButRun");
    clock.advance(200);
    // Row 0 writes 1 ms after the click and row 1 one millisecond later. SEND_DATA puts out data
    // 170 and control 4 at the same moment, then control 0 after a 50 ms pulse, at 2 + 50 = 52.
    EXPECT_EQ(port->writes(), (std::vector<PortAccess>{{start + 1, true, DataPort, 85},
                                                       {start + 2, true, DataPort, 170},
                                                       {start + 2, true, ControlPort, 4},
                                                       {start + 52, true, ControlPort, 0}}));
    EXPECT_EQ(form->state.sendControlBefore, 4);
    EXPECT_FALSE(running());
    // 170 is 10101010 in binary, so bit 1 is lit and bit 0 is dark.
    EXPECT_TRUE(form->state.dataLampLit[1]);
    EXPECT_FALSE(form->state.dataLampLit[0]);
}

TEST_F(Run, StartingAgainBeginsAtTheFirstRowWithOneStepPending)
{
    load({row("WAIT", "1000"), row("SET_DATA", "1"), row("STOP")});
    click("ButRun");
    clock.advance(500);
    click("ButRun");
    EXPECT_TRUE(running());
    // The second click must replace the wait already queued. Left in place, the first run's wait
    // would end 501 ms after this click and move the new run on too early.
    EXPECT_EQ(clock.pendingEventCount(), 1u);
    // 1 ms to reach WAIT plus its 1000 ms brings the run exactly to SET_DATA, which must have
    // written once.
    clock.advance(1001);
    EXPECT_EQ(port->writes().size(), 1u);
}

TEST_F(Run, ABadCellShowsTheRowIndexInTheCommentBox)
{
    // The trailing space alone makes "12 " a bad cell; it is not trimmed. Row 0 has already run by
    // then, hence the one write expected below.
    load({row("SET_DATA", "1"), row("SET_DATA", "12 "), row("STOP")});
    click("ButRun");
    clock.advance(10);
    EXPECT_FALSE(running());
    EXPECT_EQ(form->GroupBox1->Edit6->text(), QStringLiteral("1: Error"));
    EXPECT_EQ(port->writes().size(), 1u);
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Останов"));
}

TEST_F(Run, AMonitorMatchEndsTheRun)
{
    load({row("MONITOR", "Result", "50", "16", "STOP"), row("WAIT", "100000"), row("STOP")});
    // The port inverts BUSY: bit 7 set in the raw status means the pin is low.
    port->rawStatus = 0x78 | 0x80; // BUSY pin low: no match yet
    click("ButRun");
    clock.advance(500);
    EXPECT_TRUE(running());
    port->rawStatus = 0x00; // BUSY pin high
    clock.advance(50);
    EXPECT_FALSE(running());
    EXPECT_FALSE(form->monitor().running());
    // The match arrives while the 100000 ms wait is still queued, so ending the run has to cancel
    // that wait as well as the monitor's own timer.
    EXPECT_EQ(clock.pendingEventCount(), 0u);
}

TEST_F(Run, StopDuringALongWaitEndsTheRunAndTheGenerator)
{
    load({row("TRIGGER", "100", "100", "1", "1"), row("WAIT", "100000"), row("SET_DATA", "9"), row("STOP")});
    click("ButRun");
    clock.advance(1000);
    ASSERT_TRUE(form->generator().running());
    click("ButStop");
    EXPECT_FALSE(running());
    EXPECT_FALSE(form->generator().running());
    const size_t writes = port->writes().size();
    // This goes well past the end of the 100000 ms wait, so a leftover wait or generator timer
    // would show up as an extra write.
    clock.advance(200000);
    EXPECT_EQ(port->writes().size(), writes);
}

TEST_F(Run, ARefusedWaitLeavesTheRunGoingUntilStop)
{
    load({row("WAIT", "0"), row("STOP")});
    click("ButRun");
    clock.advance(1000);
    // A wait of 0 is refused without moving on: had the run gone to the next row, STOP would have
    // ended it long before 1000 ms.
    EXPECT_TRUE(running());
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Выполнение"));
    action("Stop1")->trigger();
    EXPECT_FALSE(running());
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Останов"));
}

TEST_F(Run, SingleStepsWalkTheScriptAsARunWould)
{
    load({row("SET_DATA", "3"), row("WAIT", "letters"), row("GOTO", "1"), row("STOP")});
    form->GroupBox1->selectRow(0);
    click("ButStep");
    EXPECT_EQ(form->GroupBox1->selectedRow(), 1);
    EXPECT_EQ(port->writes().back().value, 3);
    click("ButStep"); // WAIT is passed over, its cell unread
    EXPECT_EQ(form->GroupBox1->selectedRow(), 2);
    click("ButStep"); // GOTO 1
    // GOTO counts rows from one, so target 1 is index 0.
    EXPECT_EQ(form->GroupBox1->selectedRow(), 0);
    EXPECT_TRUE(form->ButStep->isEnabled());
    EXPECT_FALSE(form->ButStop->isChecked());
    EXPECT_EQ(statusText(0), QStringLiteral("Режим: Программирование"));
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Останов"));
}

TEST_F(Run, AStepOnTheLastRowSelectsTheFirstAndStopsTheGenerator)
{
    load({row("SET_DATA", "1"), row("TRIGGER", "100", "100", "1", "1")});
    form->GroupBox1->selectRow(1);
    click("ButStep");
    EXPECT_FALSE(form->generator().running());
    // No row lies below, so the step wraps to index 0, and the generator is off even though the
    // stepped row is a TRIGGER.
    EXPECT_EQ(form->GroupBox1->selectedRow(), 0);
    EXPECT_EQ(form->state.currentRow, 0);
}

TEST_F(Run, AStepStartedGeneratorKeepsGoingBetweenSteps)
{
    load({row("TRIGGER", "100", "100", "1", "1"), row("SET_DATA", "0"), row("STOP")});
    form->GroupBox1->selectRow(0);
    click("ButStep");
    clock.advance(1000);
    EXPECT_TRUE(form->generator().running());
    click("ButStep");
    EXPECT_TRUE(form->generator().running());
    click("ButStep"); // STOP
    EXPECT_FALSE(form->generator().running());
    EXPECT_TRUE(form->ButStop->isChecked());
    // STOP keeps the selection on its own row instead of wrapping to the first, although it is the
    // last row.
    EXPECT_EQ(form->GroupBox1->selectedRow(), 2);
}

TEST_F(Run, AnEmptyTableStartsNoRun)
{
    load({});
    click("ButRun");
    EXPECT_FALSE(running());
    EXPECT_EQ(clock.pendingEventCount(), 0u);
    EXPECT_TRUE(form->ButStop->isChecked());
}

TEST_F(Run, PanelButtonsOnlyAddRowsInProgrammingMode)
{
    click("ButTrigger");
    port->trace.clear();
    for (const char* name : {"ButSetData", "SpeedSendData", "SpeedSetControl", "SpeedStatus", "SpeedGen", "SpeedMonitoring"})
        click(name);
    EXPECT_TRUE(port->trace.empty());
    EXPECT_FALSE(form->generator().running());
    EXPECT_FALSE(form->monitor().running());
    EXPECT_FALSE(form->SpeedGen->isChecked());
    EXPECT_FALSE(form->SpeedMonitoring->isChecked());
    const auto& rows = form->GroupBox1->rows();
    // Six clicks add six rows to the single STOP row the window starts with, and STOP stays last.
    ASSERT_EQ(rows.size(), 7u);
    const QStringList commands{"SET_DATA", "SEND_DATA", "SET_CNTRL", "GET_STAT", "TRIGGER", "MONITOR", "STOP"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows[size_t(i)].command, commands[i]);
    EXPECT_EQ(form->state.rowCount, 7);
}

// What the list shows of a row: its number cell and whether it has the run's background.
struct ShownRow {
    QString number;
    bool marked;
    bool operator==(const ShownRow&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages;
// without it a mismatch would print the struct as raw bytes.
void PrintTo(const ShownRow& row, std::ostream* out)
{
    *out << row.number.toStdString() << (row.marked ? " marked" : "");
}

class RunMarker : public Run {
protected:
    // Reads through the view's model, so it sees the displayed text and not the stored script. Any
    // valid background counts as the mark, whatever its colour.
    std::vector<ShownRow> shown()
    {
        const QAbstractItemModel* model = list()->model();
        std::vector<ShownRow> rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows.push_back({model->index(r, 0).data().toString(), model->index(r, 3).data(Qt::BackgroundRole).isValid()});
        return rows;
    }
    QTableView* list() { return control<QTableView>("ListView1"); }
    // contains() needs the whole cell rectangle inside the viewport, so a row cut off at the edge
    // counts as out of view.
    bool inView(int row)
    {
        return list()->viewport()->rect().contains(list()->visualRect(list()->model()->index(row, 0)));
    }
};

TEST_F(RunMarker, FollowsTheRowsAsTheyRunAndLeavesTheSelectionAndTheScriptAlone)
{
    load({row("SET_DATA", "1"), row("WAIT", "100"), row("SET_DATA", "2"), row("STOP")});
    const QString title = form->windowTitle();
    EXPECT_EQ(shown(), (std::vector<ShownRow>{{"1", false}, {"2", false}, {"3", false}, {"4", false}}));
    click("ButRun");
    clock.advance(50); // inside the WAIT row's delay
    EXPECT_EQ(shown(), (std::vector<ShownRow>{{"1", false}, {"►2", true}, {"3", false}, {"4", false}}));
    EXPECT_EQ(form->GroupBox1->selectedRow(), 3);
    // The arrow belongs to the display only; the table's own cell keeps the plain number.
    EXPECT_EQ(form->GroupBox1->table().cell(1, Cell::Number), QStringLiteral("2"));
    clock.advance(200);
    EXPECT_FALSE(running());
    EXPECT_EQ(shown(), (std::vector<ShownRow>{{"1", false}, {"2", false}, {"3", false}, {"4", false}}));
    EXPECT_EQ(form->windowTitle(), title); // marking is no change to the script
}

TEST_F(RunMarker, StopClearsTheMarkAndASingleStepMarksNothing)
{
    load({row("WAIT", "100"), row("STOP")});
    click("ButRun");
    clock.advance(10);
    EXPECT_TRUE(shown()[0].marked);
    click("ButStop");
    EXPECT_FALSE(shown()[0].marked);
    form->GroupBox1->selectRow(0);
    click("ButStep");
    EXPECT_EQ(shown(), (std::vector<ShownRow>{{"1", false}, {"2", false}}));
}

TEST_F(RunMarker, TheRunningRowIsScrolledIntoView)
{
    std::vector<ScriptRow> rows(80, row("WAIT", "10"));
    rows.push_back(row("STOP"));
    load(rows);
    form->show();
    ASSERT_FALSE(inView(0)); // the last row is selected, at the bottom
    click("ButRun");
    clock.advance(5);
    EXPECT_TRUE(inView(0));
    // Row k starts at about 1 + 10 × k ms. The clock now stands at 5 + 500 = 505 ms, inside row
    // 50, which began at 501.
    clock.advance(50 * 10);
    EXPECT_TRUE(shown()[50].marked);
    EXPECT_TRUE(inView(50));
    EXPECT_EQ(form->GroupBox1->selectedRow(), 80);
}
