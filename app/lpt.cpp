// Construction and destruction of the main window, and the handlers of the port panel.
#include "app/lpt.h"

#include "panel/lamppictures.h"
#include "panel/lamps.h"
#include "panel/paintbox.h"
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

QString driverFailureText(InpoutLibrary::LoadResult result)
{
    return result == InpoutLibrary::LoadResult::MissingEntry
               ? QStringLiteral("Error for output/input function(s). This program will be terminated.")
               : QStringLiteral("Cannot load input32.dll. This program will be terminated.");
}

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
    state.exeDirectory.clear();
    state.helpCommandLine.clear();

    const auto loaded = platform_.loadDriver(driver_);
    if (loaded != InpoutLibrary::LoadResult::Loaded) {
        driver_.reset();
        platform::messageBoxes().show(driverFailureText(loaded), platform::applicationTitle(),
                                      platform::MessageIcon::None);
        platform::Application::terminate();
        return;
    }

    platform::TimerCaps caps;
    platform_.timers.getDevCaps(caps);
    state.timerResolution = static_cast<int32_t>(caps.periodMin);

    state.exeDirectory = directoryOf(platform_.executablePath);
    state.helpCommandLine = " " + state.exeDirectory + "help.chm";

    deriveSendControl(state);
    lamps->drawFirstPictures();
    drawModeLamps(false);

    port_ = std::make_unique<PortOperations>(*driver_, *lamps, platform_.sleeper, state);
    generator_ = std::make_unique<Generator>(*port_, platform_.timers, state, [this] { SpeedGen->setChecked(false); });
    monitor_ = std::make_unique<Monitor>(*port_, platform_.windowTimers, state, *this);
    interpreter_ = std::make_unique<Interpreter>(GroupBox1->table(), state, *port_, *generator_, *monitor_, *this);
    timedRun_ = std::make_unique<TimedRun>(*interpreter_, GroupBox1->table(), state, platform_.timers, *this);
    generator_->setRunningListener([this] { showActivity(); });
    monitor_->setRunningListener([this] { showActivity(); });

    port_->resetPort();
    state.genValue = 1;
    state.genToggleMask = 1;
    lamps->showControlLamps(state.controlValue);
    state.loadedSectionCount = 0;

    setStatusText(0, QStringLiteral("Режим: Ручной"));
    setStatusText(1, QStringLiteral("Статус: Останов"));
    setStatusText(2, QStringLiteral("Создать"));
    wireEvents();
    addShortcuts();
    trackChanges();
    createForms();
}

TMainForm::~TMainForm()
{
    closeHelpViewer();
    if (generator_) {
        generator_->stopGenerator();
        timedRun_->cancelStep();
        monitor_->stopMonitor();
    }
    timedRun_.reset();
    interpreter_.reset();
    monitor_.reset();
    generator_.reset();
    port_.reset();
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
        generator_->stopGenerator();
        SpeedGen->setChecked(false);
    }
    port_->writeData(state.dataValue);
}

void TMainForm::SpeedSendDataClick()
{
    if (programmingMode()) {
        GroupBox1->insertSendDataRow();
        return;
    }
    if (SpeedGen->isChecked()) {
        generator_->stopGenerator();
        SpeedGen->setChecked(false);
    }
    port_->sendData(state.dataValue);
}

void TMainForm::SpeedSetControlClick()
{
    if (programmingMode()) {
        GroupBox1->insertSetCntrlRow();
        return;
    }
    port_->writeControl(state.controlValue);
}

void TMainForm::SpeedStatusClick()
{
    if (programmingMode()) {
        GroupBox1->insertGetStatRow();
        return;
    }
    port_->readStatus();
}

void TMainForm::SpeedGenClick()
{
    if (programmingMode()) {
        GroupBox1->insertTriggerRow();
        SpeedGen->setChecked(false);
        return;
    }
    if (SpeedGen->isChecked())
        generator_->startGenerator();
    else
        generator_->stopGenerator();
}

void TMainForm::SpeedMonitoringClick()
{
    if (programmingMode()) {
        GroupBox1->insertMonitorRow();
        SpeedMonitoring->setChecked(false);
        return;
    }
    if (SpeedMonitoring->isChecked())
        monitor_->startMonitor();
    else
        monitor_->stopMonitor();
}

bool TMainForm::scriptRunning() const
{
    return ButRun->isChecked() && ButTrigger->isChecked();
}

void TMainForm::releaseMonitoringButton()
{
    SpeedMonitoring->setChecked(false);
}

void TMainForm::ButStopClick()
{
    generator_->stopGenerator();
    timedRun_->cancelStep();
    monitor_->stopMonitor();
    ButRun->setChecked(false);
    ButStop->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{GroupData, GroupControl, GroupStatus, GroupMisc, Panel7, ToolBar1,
                                                      ToolBar2, GroupBox1, PanelButton})
        w->setEnabled(true);
    for (QAction* item : {New1, Open1, Save1, Program1, Hand1})
        item->setEnabled(true);
    setStatusText(1, QStringLiteral("Статус: Останов"));
}

void TMainForm::Exit1Click()
{
    if (!settleUnsavedWork())
        return;
    closeSettled_ = true;
    platform::Application::terminate();
}
