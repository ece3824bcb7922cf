// Construction and destruction of the main window, and the handlers, each handing its event on.
#include "app/lpt.h"
#include "app/windowtexts.h"

#include "app/about.h"
#include "app/diagram.h"
#include "app/events.h"
#include "app/portchooser.h"
#include "app/portstatus.h"
#include "app/portpanel.h"
#include "app/scriptdocument.h"
#include "app/windowcontrol.h"
#include "control/server.h"
#include "panel/control.h"
#include "panel/gen.h"
#include "panel/lamps.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "panel/status.h"
#include "platform/messageboxes.h"
#include "port/driverload.h"
#include "platform/ui/application.h"
#include "resources/resources.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"
#include "script/scripteditor.h"

#include <QCloseEvent>

namespace {

// The port driver, or none once the failure is shown and the program told to end.
std::unique_ptr<PortLibrary> loadPortDriver(const MainFormPlatform& platform)
{
    // Stays null until loadDriver fills it through the reference; the caller sees either a usable
    // driver or nullptr.
    std::unique_ptr<PortLibrary> driver;
    const auto loaded = platform.loadDriver(driver);
    if (loaded == InpoutLibrary::LoadResult::Loaded) {
        // A false result takes the driver away again: the local is destroyed on return, and no
        // message box is raised from this branch.
        if (takeRememberedPort(*driver))
            return driver;
        platform::Application::terminate();
        return nullptr;
    }
    platform::messageBoxes().showDetailed(driverLoadFailureText(loaded), platform.driverRefusal(),
                                          platform::applicationTitle(), platform::MessageIcon::None);
    // This returns like an ordinary call, so nullptr has to follow to make the constructor stop;
    // main then finds terminateRequested() true and does not show the window.
    platform::Application::terminate();
    return nullptr;
}

} // namespace

// The argument is moved into platform_, so the body reads only platform_. runControls_ is built
// from the window before setupControls has made the controls, so its constructor must not touch
// them.
TMainForm::TMainForm(MainFormPlatform platform, QWidget* parent)
    : QMainWindow(parent), platform_(std::move(platform)), runControls_(*this, *this)
{
    initResources();
    setupControls(this, state, runControls_);
    driver_ = loadPortDriver(platform_);
    // Without a driver, session_, document_ and the other owned pointers stay null. closeEvent and
    // controlPath test for that; handlers that go through these pointers do not, so they need
    // driverLoaded() to be true.
    if (!driver_)
        return;

    // The script table and the lamps come from setupControls, the driver from the load above, so
    // neither step can move below this one.
    session_ = std::make_unique<Session>(
        *driver_, SessionTimers{platform_.timers, platform_.windowTimers, platform_.sleeper}, GroupBox1->table(),
        *lamps, state, runControls_);
    // Session takes runControls_ in its constructor, so the link back can be made only now that
    // the session exists.
    runControls_.attach(*session_);
    diagram_ = std::make_unique<TimingDiagram>(*session_, *driver_, platform_.timers, platform_.nowNs, *lamps, this);
    // Captures the window and looks up diagram_ when a run starts, so no run may start once the
    // destructor has reset diagram_.
    runControls_.onRunStarted = [this] { diagram_->runStarted(); };
    portPanel_ = std::make_unique<PortPanel>(*this, state, *session_, runControls_);
    placeHelpFile(helpViewer, platform_.executablePath);

    portPanel_->startUp();
    runControls_.showStart();
    setStatusText(2, newScriptText());
    // The handlers read document_ and portChooser_ when called, and both are still null here, so
    // no event may reach them before the constructor ends.
    wireEvents(*this);
    addShortcuts(*this);
    document_ = std::make_unique<ScriptDocument>(*this, *this, state, runControls_);
    createForms(this, state);
    portStatus_ = std::make_unique<PortStatus>(*this, *driver_, platform_.windowTimers);
    controlTarget_ = std::make_unique<WindowControlTarget>(*this, *session_, *portStatus_);
    controlServer_ = std::make_unique<control::ControlServer>(*controlTarget_, platform_.timers);
    // Must follow the creation of controlServer_: until then controlPath() gives an empty string
    // even if a path could be had.
    portStatus_->show(controlPath());
    portChooser_ = std::make_unique<PortChooser>(this, *driver_, *session_, *lamps, *portStatus_);
}

// Tears down users before what they use: the server before its target, the target before the port
// status and session, and the driver last. The lamps and controls belong to the base classes and
// outlive all of these.
TMainForm::~TMainForm()
{
    closeHelpViewer(helpViewer, platform_.processes);
    controlServer_.reset();
    controlTarget_.reset();
    portChooser_.reset();
    portStatus_.reset();
    document_.reset();
    portPanel_.reset();
    diagram_.reset();
    session_.reset();
    driver_.reset();
}

// With a document, the decision to accept or refuse the close is left to it. The null case is the
// window whose driver failed to load, which has no script to ask about.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (document_)
        document_->close(event);
    else
        event->accept();
}

QString TMainForm::controlPath() const
{
    // The server is null during construction and after a failed driver load, and the answer is
    // then an empty string.
    return controlServer_ ? controlServer_->path() : QString();
}

void TMainForm::Exit1Click() { document_->exit(); }
void TMainForm::ButTriggerClick() { runControls_.enterProgrammingMode(); }
void TMainForm::ButHandClick() { runControls_.enterManualMode(); }
void TMainForm::Program1Click() { runControls_.enterProgrammingMode(); }
void TMainForm::Hand1Click() { runControls_.enterManualMode(); }
void TMainForm::ButSetDataClick() { portPanel_->setData(); }
void TMainForm::SpeedSendDataClick() { portPanel_->sendData(); }
void TMainForm::SpeedSetControlClick() { portPanel_->setControl(); }
void TMainForm::SpeedStatusClick() { portPanel_->readStatus(); }
void TMainForm::SpeedGenClick() { portPanel_->toggleGenerator(); }
void TMainForm::SpeedMonitoringClick() { portPanel_->toggleMonitoring(); }
void TMainForm::ButStopClick() { runControls_.stop(); }
void TMainForm::ButRunClick() { runControls_.run(); }
void TMainForm::ButStepClick() { runControls_.step(); }
void TMainForm::ButNewClick() { document_->newScript(); }
void TMainForm::ButDelayClick() { GroupBox1->ButDelayClick(); }
void TMainForm::ButGotoClick() { GroupBox1->ButGotoClick(); }
void TMainForm::ButIfClick() { GroupBox1->ButIfClick(); }
void TMainForm::ButDoClick() { GroupBox1->ButDoClick(); }
void TMainForm::SpeedSetConfigClick() { FormOnlySetData->exec(); }
void TMainForm::SpeedSendConfigClick() { FormSetData->exec(); }
void TMainForm::SpeedControlConfClick() { FormSetControl->exec(); }
void TMainForm::SpeedGenConfClick() { FormGenConf->exec(); }
void TMainForm::SpeedMonitConfClick() { FormStatus->exec(); }
void TMainForm::SpeedButton2Click() { FormDelay->exec(); }
void TMainForm::ButGotoConfClick() { FormGoto->exec(); }
void TMainForm::ButIfConfClick() { FormCompare->exec(); }
void TMainForm::ButConfigLoopClick() { FormLoop->exec(); }
void TMainForm::Content1Click() { startHelpViewer(helpViewer, platform_.processes); }
void TMainForm::About1Click() { FormAbout->exec(); }
void TMainForm::Diagram1Click()
{
    // Hands the diagram a callback for its help instead of access to the viewer; both help entries
    // share helpViewer, so closeHelpViewer in the destructor covers either.
    diagram_->show([this] { startHelpViewer(helpViewer, platform_.processes, QStringLiteral("diagram.html")); });
}
void TMainForm::ButOpenClick() { document_->open(); }
void TMainForm::ButSaveClick() { document_->save(); }
void TMainForm::ButPictureClick() { document_->choosePicture(); }
void TMainForm::SpeedButton1Click() { document_->clearPicture(); }
void TMainForm::Port1Click() { portChooser_->choose(); }
void TMainForm::enterProgrammingMode() { runControls_.enterProgrammingMode(); }
void TMainForm::enterManualMode() { runControls_.enterManualMode(); }
void TMainForm::openScript(const QString& path) { document_->openScript(path); }
