#pragma once
// The main window: a shell over its controls and the collaborators that act for them. Each handler hands its
// event to the one that does the work.
#include "app/controls.h"
#include "app/helpviewer.h"
#include "app/runcontrols.h"
#include "platform/clockwait.h"
#include "platform/processes.h"
#include "platform/timers.h"
#include "port/inpout.h"
#include "port/state.h"
#include "exec/session.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class PortPanel;
class PortStatus;
class PortChooser;
class ScriptDocument;
class TimingDiagram;
class WindowControlTarget;
namespace control {
class ControlServer;
}
class QCloseEvent;

// What the window gets from the platform; the application passes the real pieces, tests virtual ones.
struct MainFormPlatform {
    platform::MultimediaTimers& timers;
    platform::WindowTimers& windowTimers;
    platform::Sleeper& sleeper;
    platform::Processes& processes;
    std::function<InpoutLibrary::LoadResult(std::unique_ptr<PortLibrary>&)> loadDriver;
    QString executablePath;
    // Time stamps of the timing diagram's recording, in nanoseconds.
    std::function<int64_t()> nowNs = platform::monotonicNowNs;
    // Why the driver library refused, and the fix, for the failure's message box; empty when it gives none.
    std::function<QString()> driverRefusal = [] { return QString(); };
};

class TMainForm : public QMainWindow, public MainWindowControls {
    Q_OBJECT
public:
    explicit TMainForm(MainFormPlatform platform, QWidget* parent = nullptr);
    ~TMainForm() override;

    MainState state;
    HelpViewerState helpViewer;
    // False when the port driver could not be loaded; the window then holds nothing but its controls.
    bool driverLoaded() const { return driver_ != nullptr; }

    // Handlers.
    void Exit1Click();
    void ButTriggerClick();
    void ButHandClick();
    void Program1Click();
    void Hand1Click();
    void ButSetDataClick();
    void SpeedSendDataClick();
    void SpeedSetControlClick();
    void SpeedStatusClick();
    void SpeedGenClick();
    void SpeedMonitoringClick();
    void ButStopClick();
    void ButRunClick();
    void ButStepClick();
    void ButNewClick();
    void ButDelayClick();
    void ButGotoClick();
    void ButIfClick();
    void ButDoClick();
    void SpeedSetConfigClick();
    void SpeedSendConfigClick();
    void SpeedControlConfClick();
    void SpeedGenConfClick();
    void SpeedMonitConfClick();
    void SpeedButton2Click();
    void ButGotoConfClick();
    void ButIfConfClick();
    void ButConfigLoopClick();
    void Content1Click();
    void About1Click();
    void Diagram1Click();
    void ButOpenClick();
    void ButSaveClick();
    void ButPictureClick();
    void SpeedButton1Click();
    void Port1Click();
    void enterProgrammingMode();
    void enterManualMode();
    // Opens the script file at path, as Open does once its dialog is confirmed; also the program's command line.
    void openScript(const QString& path);

    // The collaborators.
    RunControls& runControls() { return runControls_; }
    PortPanel& portPanel() { return *portPanel_; }
    PortChooser& portChooser() { return *portChooser_; }
    ScriptDocument& document() { return *document_; }
    TimingDiagram& timingDiagram() { return *diagram_; }
    // The pieces of the run, for whatever wants to watch or drive the port.
    Generator& generator() { return session_->generator(); }
    Monitor& monitor() { return session_->monitor(); }
    PortOperations& port() { return session_->port(); }
    // Where other programs drive the port; empty when the control socket is off or could not be had.
    QString controlPath() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainFormPlatform platform_;
    RunControls runControls_;
    std::unique_ptr<PortLibrary> driver_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TimingDiagram> diagram_;
    std::unique_ptr<PortPanel> portPanel_;
    std::unique_ptr<PortStatus> portStatus_;
    std::unique_ptr<PortChooser> portChooser_;
    std::unique_ptr<ScriptDocument> document_;
    std::unique_ptr<WindowControlTarget> controlTarget_;
    std::unique_ptr<control::ControlServer> controlServer_;
};
