// Running the script: the timed run and the single step.
#include "app/lpt.h"

#include "script/scripteditor.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

// A refused start returns before any control changes, so the window stays as it was.
void TMainForm::ButRunClick()
{
    if (!session_->startRun())
        return;
    setStepEnabled(false);
    ButRun->setChecked(true);
    for (QGroupBox* group : {GroupData, GroupControl, GroupStatus, GroupMisc})
        group->setEnabled(false);
    // Nothing may replace the script or change the mode under a running script.
    for (QWidget* w : std::initializer_list<QWidget*>{ToolBar1, ToolBar2, Panel7, GroupBox1, PanelButton})
        w->setEnabled(false);
    // The menu actions are disabled one by one, because disabling a toolbar widget leaves its
    // actions usable from menus and shortcuts.
    for (QAction* item : {New1, Open1, Save1, Program1, Hand1})
        item->setEnabled(false);
    setStatusText(1, QStringLiteral("Статус: Выполнение"));
}

// The selected row is the one executed, and singleStep() returns the row to select next, so
// repeated presses walk through the script.
void TMainForm::ButStepClick()
{
    const int selected = GroupBox1->selectedRow();
    // A negative index means no row is selected, so there is nothing to step.
    if (selected < 0)
        return;
    GroupBox1->selectRow(session_->singleStep(selected));
    setStatusText(0, QStringLiteral("Режим: Программирование"));
    setStatusText(1, QStringLiteral("Статус: Останов"));
}

// The editor does the work; only the status texts are set here.
void TMainForm::ButNewClick()
{
    GroupBox1->ButNewClick();
    setStatusText(0, QStringLiteral("Режим: Программирование"));
    setStatusText(1, QStringLiteral("Статус: Останов"));
    setStatusText(2, QStringLiteral("Создать"));
}

void TMainForm::ButDelayClick()
{
    GroupBox1->ButDelayClick();
}

void TMainForm::ButGotoClick()
{
    GroupBox1->ButGotoClick();
}

void TMainForm::ButIfClick()
{
    GroupBox1->ButIfClick();
}

void TMainForm::ButDoClick()
{
    GroupBox1->ButDoClick();
}
