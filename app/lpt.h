#pragma once
// The main window: owns all run-time state, builds the controls and wires their events to the handlers.
#include "app/helpviewer.h"
#include "platform/clockwait.h"
#include "platform/processes.h"
#include "platform/timers.h"
#include "port/inpout.h"
#include "port/state.h"
#include "exec/session.h"
#include "script/editorhost.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class IndicatorPanels;
class TimingDiagram;
class PaintBox;
class ScriptEditor;
class TFormAbout;
class TFormCompare;
class TFormDelay;
class TFormGenConf;
class TFormGoto;
class TFormLoop;
class TFormOnlySetData;
class TFormSetControl;
class TFormSetData;
class TFormStatus;
class QAction;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

// What the window gets from the platform; the application passes the real pieces, tests virtual ones.
struct MainFormPlatform {
    platform::MultimediaTimers& timers;
    platform::WindowTimers& windowTimers;
    platform::Sleeper& sleeper;
    platform::Processes& processes;
    std::function<InpoutLibrary::LoadResult(std::unique_ptr<PortDriver>&)> loadDriver;
    QString executablePath;
    // Time stamps of the timing diagram's recording, in nanoseconds.
    std::function<int64_t()> nowNs = platform::monotonicNowNs;
};

class TMainForm : public QMainWindow, public SessionHost, public EditorHost {
    Q_OBJECT
public:
    explicit TMainForm(MainFormPlatform platform, QWidget* parent = nullptr);
    ~TMainForm() override;

    MainState state;
    HelpViewerState helpViewer;
    // False when the port driver could not be loaded; the window then holds nothing else.
    bool driverLoaded() const { return driver_ != nullptr; }

    // The ten dialogs, made once the window is built, in this order, and living as long as it.
    TFormStatus* FormStatus = nullptr;
    TFormGenConf* FormGenConf = nullptr;
    TFormSetControl* FormSetControl = nullptr;
    TFormDelay* FormDelay = nullptr;
    TFormGoto* FormGoto = nullptr;
    TFormOnlySetData* FormOnlySetData = nullptr;
    TFormSetData* FormSetData = nullptr;
    TFormCompare* FormCompare = nullptr;
    TFormAbout* FormAbout = nullptr;
    TFormLoop* FormLoop = nullptr;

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

    // Opens the script file at path (a full path), as Open does once its dialog is confirmed; also the
    // program's command line. A file that is no script raises the error naming it, and nothing changes.
    void openScript(const QString& path);

    // The circuit picture: loadPicture shows the file's picture, showPicture also remembers its path.
    void loadPicture(const QString& path);
    void showPicture(const QString& path);
    // The path of the shown picture, stored with the script; the picture dialog starts with it.
    QString picturePath;

    // EditorHost
    bool programmingMode() const override;
    bool runPressed() const override;
    void setStepEnabled(bool enabled) override;
    void setStopPressed(bool pressed) override;
    // SessionHost
    bool stopPressed() const override;
    void showRowError(const QString& text) override;

    void enterProgrammingMode();
    void enterManualMode();

    // Controls, named as their objectName.
    QWidget* CoolBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QToolBar* ToolBar3 = nullptr;
    QToolButton* ButNew = nullptr;
    QToolButton* ButOpen = nullptr;
    QToolButton* ButSave = nullptr;
    QToolButton* ButTrigger = nullptr;
    QToolButton* ButHand = nullptr;
    QToolButton* ButRun = nullptr;
    QToolButton* ButStop = nullptr;
    QToolButton* ButStep = nullptr;
    QSplitter* Splitter1 = nullptr;
    ScriptEditor* GroupBox1 = nullptr;
    QFrame* Panel7 = nullptr;
    PaintBox* PaintBox13 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* PanelButton = nullptr;
    QGroupBox* GroupData = nullptr;
    QGroupBox* GroupControl = nullptr;
    QGroupBox* GroupStatus = nullptr;
    QGroupBox* GroupMisc = nullptr;
    QToolButton* ButSetData = nullptr;
    QToolButton* SpeedSetConfig = nullptr;
    QToolButton* SpeedSendData = nullptr;
    QToolButton* SpeedSendConfig = nullptr;
    QToolButton* SpeedGen = nullptr;
    QToolButton* SpeedGenConf = nullptr;
    QToolButton* SpeedSetControl = nullptr;
    QToolButton* SpeedControlConf = nullptr;
    QToolButton* SpeedMonitoring = nullptr;
    QToolButton* SpeedMonitConf = nullptr;
    QToolButton* SpeedStatus = nullptr;
    QToolButton* ButDelay = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* ButGoto = nullptr;
    QToolButton* ButGotoConf = nullptr;
    QToolButton* ButIf = nullptr;
    QToolButton* ButIfConf = nullptr;
    QToolButton* ButDo = nullptr;
    QToolButton* ButConfigLoop = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QFrame* Panel8 = nullptr;
    PaintBox* PaintBox19 = nullptr;
    QFrame* Panel9 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabImage = nullptr;
    QFrame* Panel11 = nullptr;
    QToolButton* ButPicture = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // The text panels: mode, run status, last file or action, and what runs on its own (generator, monitor).
    std::array<QLabel*, 4> StatusBar1{};

    // Menu.
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Program1 = nullptr;
    QAction* Hand1 = nullptr;
    QMenu* Run1 = nullptr;
    QAction* Run2 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* Step1 = nullptr;
    QAction* Content1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Diagram1 = nullptr;

    std::unique_ptr<IndicatorPanels> lamps;

    // The run's owner, for whatever wants to watch the port or reach the pieces of the run.
    Session& session() { return *session_; }
    Generator& generator() { return session_->generator(); }
    Monitor& monitor() { return session_->monitor(); }
    PortOperations& port() { return session_->port(); }
    TimedRun& timedRun() { return session_->timedRun(); }
    TimingDiagram& timingDiagram() { return *diagram_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // SessionHost
    bool scriptRunning() const override;
    void runEnded() override;
    void releaseGeneratorButton() override;
    void releaseMonitoringButton() override;

    void createForms();
    void buildWindow();
    void buildMenu();
    QWidget* buildToolStrip();
    QWidget* buildScriptGroup();
    QWidget* buildPanelColumn();
    QWidget* buildPreview();
    void buildStatusBar();
    void wireEvents();
    void addShortcuts();
    void drawModeLamps(bool programming);
    void setStatusText(int panel, const QString& text);
    void showActivity();
    void closeHelpViewer();

    // Saves through the save dialog; false when the dialog is cancelled, the file's error when writing fails.
    bool saveScript();
    // Unsaved work: the title shows it, and settleUnsavedWork asks to save it. False means: keep everything,
    // do not go on.
    void trackChanges();
    void markChanged();
    void startUnchanged(const QString& scriptFile);
    void showTitle();
    bool settleUnsavedWork();

    MainFormPlatform platform_;
    std::unique_ptr<PortDriver> driver_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TimingDiagram> diagram_;
    // The names the script file dialogs start with: each its own last choice.
    QString openDialogName_;
    QString saveDialogName_;
    // The script file last opened or saved, empty after "Создать"; changed_ since then.
    QString scriptFile_;
    bool changed_ = false;
    // The user has answered for the unsaved work, and the window may close without asking again.
    bool closeSettled_ = false;
};
