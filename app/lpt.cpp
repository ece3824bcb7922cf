// Construction and destruction of the main window, and the handlers of the port panel.
#include "app/lpt.h"
#include "app/statustexts.h"

#include "app/diagram.h"
#include "panel/lamppictures.h"
#include "port/driverload.h"
#include "panel/lamps.h"
#include "platform/ui/paintbox.h"
#include "resources/resources.h"
#include "script/scripteditor.h"
#include "platform/messageboxes.h"
#include "platform/ui/application.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QToolBar>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// The executable's folder with one trailing separator, also for the root folder.
std::string directoryOf(const QString& executablePath)
{
    QString directory = QFileInfo(executablePath).absolutePath();
    if (!directory.endsWith(u'/'))
        directory += u'/';
    return directory.toStdString();
}

} // namespace

TMainForm::TMainForm(MainFormPlatform platform, QWidget* parent) : QMainWindow(parent), platform_(std::move(platform))
{
    initResources();
    buildWindow();

    const auto loaded = platform_.loadDriver(driver_);
    if (loaded != InpoutLibrary::LoadResult::Loaded) {
        driver_.reset();
        platform::messageBoxes().show(driverLoadFailureText(loaded), platform::applicationTitle(),
                                      platform::MessageIcon::None);
        platform::Application::terminate();
        return;
    }

    session_ = std::make_unique<Session>(
        *driver_, SessionTimers{platform_.timers, platform_.windowTimers, platform_.sleeper}, GroupBox1->table(),
        *lamps, state, *this);
    diagram_ = std::make_unique<TimingDiagram>(*session_, *driver_, platform_.timers, platform_.nowNs, this);

    helpViewer.exeDirectory = directoryOf(platform_.executablePath);
    helpViewer.commandLine = " " + helpViewer.exeDirectory + "help.chm";

    lamps->drawFirstPictures();
    drawModeLamps(false);

    port().resetPort();
    generator().setRunningListener([this] { showActivity(); });
    monitor().setRunningListener([this] { showActivity(); });
    state.genValue = 1;
    state.genToggleMask = 1;
    lamps->showControlLamps(state.controlValue);
    state.loadedSectionCount = 0;

    setStatusText(0, kManualModeText);
    setStatusText(1, kStoppedText);
    setStatusText(2, QStringLiteral("Создать"));
    wireEvents();
    addShortcuts();
    trackChanges();
    createForms();
}

TMainForm::~TMainForm()
{
    closeHelpViewer();
    // The status bar goes with the window: stopping what runs need not show on it.
    if (session_) {
        generator().setRunningListener(nullptr);
        monitor().setRunningListener(nullptr);
    }
    diagram_.reset();
    session_.reset();
    driver_.reset();
}

bool TMainForm::programmingMode() const
{
    return ButTrigger->isChecked();
}

bool TMainForm::runPressed() const
{
    return ButRun->isChecked();
}

void TMainForm::setStopPressed(bool pressed)
{
    ButStop->setChecked(pressed);
}

bool TMainForm::stopPressed() const
{
    return ButStop->isChecked();
}

void TMainForm::showRowError(const QString& text)
{
    GroupBox1->setCommentBoxText(text);
}

void TMainForm::setStepEnabled(bool enabled)
{
    ButStep->setEnabled(enabled);
    Step1->setEnabled(enabled);
}

void TMainForm::drawModeLamps(bool programming)
{
    const qreal ratio = devicePixelRatioF();
    PaintBox13->image = lampPicture(programming ? RedLit : RedDark, ratio);
    PaintBox19->image = lampPicture(programming ? RedDark : RedLit, ratio);
    PaintBox13->repaint();
    PaintBox19->repaint();
}

void TMainForm::ButSetDataClick()
{
    if (programmingMode()) {
        GroupBox1->insertSetDataRow();
        return;
    }
    if (SpeedGen->isChecked()) {
        generator().stopGenerator();
        SpeedGen->setChecked(false);
    }
    port().writeData(state.dataValue);
}

void TMainForm::SpeedSendDataClick()
{
    if (programmingMode()) {
        GroupBox1->insertSendDataRow();
        return;
    }
    if (SpeedGen->isChecked()) {
        generator().stopGenerator();
        SpeedGen->setChecked(false);
    }
    port().sendData(state.dataValue);
}

void TMainForm::SpeedSetControlClick()
{
    if (programmingMode()) {
        GroupBox1->insertSetCntrlRow();
        return;
    }
    port().writeControl(state.controlValue);
}

void TMainForm::SpeedStatusClick()
{
    if (programmingMode()) {
        GroupBox1->insertGetStatRow();
        return;
    }
    port().readStatus();
}

void TMainForm::SpeedGenClick()
{
    if (programmingMode()) {
        GroupBox1->insertTriggerRow();
        SpeedGen->setChecked(false);
        return;
    }
    if (SpeedGen->isChecked())
        generator().startGenerator();
    else
        generator().stopGenerator();
}

void TMainForm::SpeedMonitoringClick()
{
    if (programmingMode()) {
        GroupBox1->insertMonitorRow();
        SpeedMonitoring->setChecked(false);
        return;
    }
    if (SpeedMonitoring->isChecked())
        monitor().startMonitor();
    else
        monitor().stopMonitor();
}

bool TMainForm::scriptRunning() const
{
    return ButRun->isChecked() && ButTrigger->isChecked();
}

void TMainForm::releaseGeneratorButton()
{
    SpeedGen->setChecked(false);
}

void TMainForm::releaseMonitoringButton()
{
    SpeedMonitoring->setChecked(false);
}

void TMainForm::ButStopClick()
{
    session_->endRun();
}

void TMainForm::runEnded()
{
    ButRun->setChecked(false);
    ButStop->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{GroupData, GroupControl, GroupStatus, GroupMisc, Panel7, ToolBar1,
                                                      ToolBar2, GroupBox1, PanelButton})
        w->setEnabled(true);
    for (QAction* item : {New1, Open1, Save1, Program1, Hand1})
        item->setEnabled(true);
    setStatusText(1, kStoppedText);
}

void TMainForm::Exit1Click()
{
    if (!settleUnsavedWork())
        return;
    closeSettled_ = true;
    platform::Application::terminate();
}
