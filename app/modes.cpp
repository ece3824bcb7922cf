// Switching between manual and programming mode.
#include "app/lpt.h"

#include "script/scripteditor.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>

// Shared by the button and the menu item, so both end in the same state. Manual mode leaves the
// generator and monitor alone, so they are stopped here and their buttons released with them.
void TMainForm::enterProgrammingMode()
{
    ButTrigger->setChecked(true);
    Program1->setChecked(true);
    Hand1->setChecked(false);
    generator().stopGenerator();
    monitor().stopMonitor();
    SpeedGen->setChecked(false);
    SpeedMonitoring->setChecked(false);
    GroupBox1->setEnabled(true);
    drawModeLamps(true);
    ButStop->setEnabled(true);
    ButRun->setEnabled(true);
    ButStop->setChecked(true);
    Run1->setEnabled(true);
    // Copied from the button, so ButStop must be enabled first. isEnabled() is also false while a
    // parent widget is disabled, and the menu item then follows that. Run2 takes its state from
    // ButRun in the same way.
    Stop1->setEnabled(ButStop->isEnabled());
    Run2->setEnabled(ButRun->isEnabled());
    GroupMisc->setEnabled(true);
    // An empty script has no last row to select.
    if (GroupBox1->table().rowCount() > 0)
        GroupBox1->selectLastRow();
    setStatusText(0, QStringLiteral("Режим: Программирование"));
    setStatusText(1, QStringLiteral("Статус: Останов"));
}

void TMainForm::enterManualMode()
{
    ButHand->setChecked(true);
    Hand1->setChecked(true);
    Program1->setChecked(false);
    // The selection is dropped before the script is disabled, so no row stays highlighted in
    // manual mode.
    GroupBox1->clearSelection();
    GroupBox1->setEnabled(false);
    drawModeLamps(false);
    ButStop->setChecked(false);
    ButStop->setEnabled(false);
    ButRun->setEnabled(false);
    Run1->setEnabled(false);
    GroupMisc->setEnabled(false);
    setStepEnabled(false);
    setStatusText(0, QStringLiteral("Режим: Ручной"));
    setStatusText(1, QStringLiteral("Статус: Останов"));
}

void TMainForm::ButTriggerClick()
{
    enterProgrammingMode();
}

void TMainForm::Program1Click()
{
    enterProgrammingMode();
}

void TMainForm::ButHandClick()
{
    enterManualMode();
}

void TMainForm::Hand1Click()
{
    enterManualMode();
}
