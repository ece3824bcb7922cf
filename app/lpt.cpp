// Construction and destruction of the main window, and the handlers of the port panel.
#include "app/lpt.h"

#include "panel/lamppictures.h"
#include "panel/lamps.h"
#include "panel/paintbox.h"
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

    port_->resetPort();
    state.genValue = 1;
    state.genToggleMask = 1;
    lamps->showControlLamps(state.controlValue);
    state.loadedSectionCount = 0;

    setStatusText(0, QStringLiteral("Режим: Ручной"));
    setStatusText(1, QStringLiteral("Статус: Останов"));
    setStatusText(2, QStringLiteral("Создать"));
    wireEvents();
}

TMainForm::~TMainForm()
{
    closeHelpViewer();
    if (generator_)
        generator_->stopGenerator();
    if (monitor_)
        monitor_->stopMonitor();
    monitor_.reset();
    generator_.reset();
    port_.reset();
    driver_.reset();
}

bool TMainForm::programmingMode() const
{
    return ButTrigger->isChecked();
}

void TMainForm::setStatusText(int panel, const QString& text)
{
    StatusBar1[panel]->setText(text);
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
    if (SpeedGen->isChecked()) {
        generator_->stopGenerator();
        SpeedGen->setChecked(false);
    }
    port_->writeData(state.dataValue);
}

void TMainForm::SpeedSendDataClick()
{
    if (SpeedGen->isChecked()) {
        generator_->stopGenerator();
        SpeedGen->setChecked(false);
    }
    port_->sendData(state.dataValue);
}

void TMainForm::SpeedSetControlClick()
{
    port_->writeControl(state.controlValue);
}

void TMainForm::SpeedStatusClick()
{
    port_->readStatus();
}

void TMainForm::SpeedGenClick()
{
    if (SpeedGen->isChecked())
        generator_->startGenerator();
    else
        generator_->stopGenerator();
}

void TMainForm::SpeedMonitoringClick()
{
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
    platform::Application::terminate();
}
