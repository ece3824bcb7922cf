/*
 * Holds the window's mode and brings the buttons, lamps and status texts in line with it and with
 * the run. Changes of mode and run go through showControlStates(), which gets the mode and whether
 * a script runs, so the enabled states are decided in one place. Commands such as run() and stop()
 * act on the session, while methods such as runEnded() and rowStarted() put its events on the
 * screen. The session is not set by the constructor and must be in place before the commands are
 * used.
 */
#include "app/runcontrols.h"

#include "app/controls.h"
#include "app/windowtexts.h"
#include "panel/lamppictures.h"
#include "platform/ui/paintbox.h"
#include "script/scripteditor.h"

#include <QAction>
#include <QToolButton>

RunControls::RunControls(MainWindowControls& controls, QWidget& window) : controls_(controls), window_(window) {}

void RunControls::showStart()
{
    showControlStates(controls_, mode_, false);
    drawModeLamps();
}

void RunControls::enterProgrammingMode()
{
    // Set first: showControlStates() and drawModeLamps() both work from mode_.
    mode_ = WindowMode::Programming;
    session_->generator().stopGenerator();
    session_->monitor().stopMonitor();
    controls_.SpeedGen->setChecked(false);
    controls_.SpeedMonitoring->setChecked(false);
    showControlStates(controls_, mode_, false);
    drawModeLamps();
    // Done after the controls are updated, and skipped for an empty script, which has no last row.
    if (controls_.GroupBox1->table().rowCount() > 0)
        controls_.GroupBox1->selectLastRow();
}

void RunControls::enterManualMode()
{
    mode_ = WindowMode::Manual;
    controls_.GroupBox1->clearSelection();
    showControlStates(controls_, mode_, false);
    drawModeLamps();
}

void RunControls::run()
{
    // Cleared before the start, so an old error mark disappears even when the run is refused.
    controls_.GroupBox1->clearRowError();
    if (!session_->startRun())
        return;
    showControlStates(controls_, mode_, true);
    // The callback is optional and is called only for a run that really started.
    if (onRunStarted)
        onRunStarted();
}

void RunControls::step()
{
    const int selected = controls_.GroupBox1->selectedRow();
    if (selected < 0)
        return;
    controls_.GroupBox1->clearRowError();
    // Executes the selected row and moves the selection to the row singleStep() returns.
    controls_.GroupBox1->selectRow(session_->singleStep(selected));
    controls_.setStatusText(0, programmingModeText());
    controls_.setStatusText(1, stoppedText());
}

// Ends the run in the session only; the controls are put back by runEnded().
void RunControls::stop()
{
    session_->endRun();
}

void RunControls::stopRunning()
{
    if (session_->running())
        stop();
}

bool RunControls::runPressed() const
{
    // The null test lets the state be asked before a session is set.
    return session_ && session_->running();
}

void RunControls::setStepEnabled(bool enabled)
{
    controls_.ButStep->setEnabled(enabled);
    controls_.Step1->setEnabled(enabled);
}

void RunControls::setStopPressed(bool pressed)
{
    controls_.ButStop->setChecked(pressed);
}

void RunControls::runEnded()
{
    // No row has index -1, so this takes the running mark off the script.
    controls_.GroupBox1->markRunningRow(-1);
    showControlStates(controls_, mode_, false);
}

void RunControls::rowStarted(int32_t row)
{
    controls_.GroupBox1->markRunningRow(row);
}

void RunControls::rowError(const RowError& error)
{
    controls_.GroupBox1->showRowError(error);
}

void RunControls::generatorRefused()
{
    // Only the button is released; the generator never started.
    controls_.SpeedGen->setChecked(false);
}

void RunControls::monitorMatched()
{
    controls_.SpeedMonitoring->setChecked(false);
}

void RunControls::activityChanged()
{
    controls_.showActivity(session_->generator().running(), session_->monitor().running());
}

// Exactly one lamp is lit: PaintBox13 in programming mode, PaintBox19 otherwise. The pictures are
// made for the window's pixel ratio, so they need redrawing if it changes.
void RunControls::drawModeLamps()
{
    const bool programming = programmingMode();
    const qreal ratio = window_.devicePixelRatioF();
    controls_.PaintBox13->image = lampPicture(programming ? RedLit : RedDark, ratio);
    controls_.PaintBox19->image = lampPicture(programming ? RedDark : RedLit, ratio);
    controls_.PaintBox13->repaint();
    controls_.PaintBox19->repaint();
}
