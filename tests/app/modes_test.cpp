// Manual and programming mode: the same states whichever control switches, and what each mode enables.
#include "tests/app/windowfixture.h"

#include <QGroupBox>
#include <QMenu>

namespace {

// Everything the mode decides, as the user sees it.
struct ModeView {
    // The order matters: view() and the literal in StartsInManualMode fill these by position.
    // Swapped bools still compile, so a new or moved flag has to be changed in both places and in
    // PrintTo.
    bool trigger, hand, program1, hand1, script, misc, run, stop, stopDown, step, step1, run1;
    QString mode, status;
    // The defaulted operator compares every member, so a field added to the struct takes part
    // without further code.
    bool operator==(const ModeView&) const = default;
};

// Prints each flag with its name, since a mismatch among twelve bare bools could not be read from
// the message.
void PrintTo(const ModeView& v, std::ostream* os)
{
    *os << "trigger=" << v.trigger << " hand=" << v.hand << " program1=" << v.program1 << " hand1=" << v.hand1
        << " script=" << v.script << " misc=" << v.misc << " run=" << v.run << " stop=" << v.stop
        << " stopDown=" << v.stopDown << " step=" << v.step << " step1=" << v.step1 << " run1=" << v.run1 << " "
        << v.mode.toStdString() << " / " << v.status.toStdString();
}

} // namespace

class Modes : public WindowTest {
protected:
    // Returns a snapshot by value, so a state taken earlier can be compared after further clicks.
    ModeView view()
    {
        return {form->ButTrigger->isChecked(), form->ButHand->isChecked(), form->Program1->isChecked(),
                form->Hand1->isChecked(),      form->GroupBox1->isEnabled(), form->GroupMisc->isEnabled(),
                form->ButRun->isEnabled(),     form->ButStop->isEnabled(),   form->ButStop->isChecked(),
                form->ButStep->isEnabled(),    form->Step1->isEnabled(),     form->Run1->isEnabled(),
                statusText(0),                 statusText(1)};
    }
};

TEST_F(Modes, StartsInManualMode)
{
    // The four leading flags are the two mode buttons and their menu items: ButHand and Hand1 are
    // set, ButTrigger and Program1 are not.
    const ModeView manual{false, true, false, true, false, false, false, false, false, false, false, false,
                          QStringLiteral("Режим: Ручной"), QStringLiteral("Статус: Останов")};
    EXPECT_EQ(view(), manual);
}

TEST_F(Modes, FirstEntrySelectsTheLastRowWhoseSelectionReleasesStop)
{
    click("ButTrigger");
    // Rows count from zero, so the last one is rowCount - 1.
    EXPECT_EQ(form->GroupBox1->selectedRow(), form->state.rowCount - 1);
    // The row becomes selected after stop was pressed, and a selected row releases it and allows a step.
    EXPECT_FALSE(form->ButStop->isChecked());
    EXPECT_TRUE(form->ButStep->isEnabled());
    EXPECT_TRUE(form->Step1->isEnabled());
    EXPECT_EQ(statusText(0), QStringLiteral("Режим: Программирование"));
}

TEST_F(Modes, ToolButtonsAndMenuGiveTheSameStates)
{
    // The first entry into programming mode selects a row and so releases stop, which later
    // entries do not. Going in and out once first means the button and menu states are both taken
    // from a later entry.
    click("ButTrigger");
    click("ButHand");
    const ModeView manualByButton = view();
    click("ButTrigger");
    const ModeView programmingByButton = view();
    // Back from manual mode the last row is still selected, so stop stays down and a step waits for a click.
    EXPECT_TRUE(programmingByButton.stopDown);
    EXPECT_TRUE(form->Stop1->isChecked());
    EXPECT_FALSE(programmingByButton.step1);

    action("Hand1")->trigger();
    EXPECT_EQ(view(), manualByButton);
    action("Program1")->trigger();
    EXPECT_EQ(view(), programmingByButton);
    EXPECT_FALSE(manualByButton.stopDown);
    EXPECT_FALSE(manualByButton.step1);
    EXPECT_FALSE(manualByButton.run1);
}

TEST_F(Modes, ClickingTheDownModeButtonKeepsItDown)
{
    // ButHand is already down at the start. A plain checkable button would pop up on this click
    // and leave no mode selected.
    click("ButHand");
    EXPECT_TRUE(form->ButHand->isChecked());
    EXPECT_FALSE(form->ButTrigger->isChecked());
    click("ButTrigger");
    click("ButTrigger");
    EXPECT_TRUE(form->ButTrigger->isChecked());
    EXPECT_FALSE(form->ButHand->isChecked());
}

TEST_F(Modes, ProgrammingModeStopsTheGeneratorAndReleasesItsButton)
{
    click("SpeedGen");
    // Without this check the test could pass on a generator that never ran.
    ASSERT_TRUE(form->generator().running());
    clock.advance(2000);
    click("ButTrigger");
    EXPECT_FALSE(form->generator().running());
    EXPECT_FALSE(form->SpeedGen->isChecked());
    EXPECT_FALSE(form->SpeedMonitoring->isChecked());
    // Counts the port accesses so far; the count must stay the same over the next 5000 ms, which
    // shows that no timer of the generator still fires.
    const size_t writes = port->trace.size();
    clock.advance(5000);
    EXPECT_EQ(port->trace.size(), writes);
}

TEST_F(Modes, ProgrammingModeStopsAMonitorStartedByHand)
{
    click("SpeedMonitoring");
    ASSERT_TRUE(form->monitor().running());
    click("ButTrigger");
    EXPECT_FALSE(form->monitor().running());
    EXPECT_FALSE(form->SpeedMonitoring->isChecked());
    // Taken after the mode change, so accesses made by the change itself do not count against the
    // monitor.
    const size_t accesses = port->trace.size();
    clock.advance(1000);
    EXPECT_EQ(port->trace.size(), accesses);
}

// The counterpart of the test above: entering programming mode stops a monitor, but leaving it
// does not. The monitor is therefore started after the mode has been entered.
TEST_F(Modes, ManualModeLeavesARunningMonitorGoing)
{
    form->enterProgrammingMode();
    form->monitor().startMonitor();
    form->enterManualMode();
    EXPECT_TRUE(form->monitor().running());
}
