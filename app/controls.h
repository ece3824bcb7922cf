#pragma once
// The main window's controls and dialogs, named as their objectName, and the code that makes and places them.
// The window inherits them, as a form inherits its designed controls; its collaborators reach them here.
#include <QString>
#include <array>
#include <memory>

class IndicatorPanels;
class PaintBox;
class ScriptEditor;
class EditorHost;
struct MainState;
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
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

class MainWindowControls {
public:
    MainWindowControls();
    ~MainWindowControls();
    MainWindowControls(const MainWindowControls&) = delete;
    MainWindowControls& operator=(const MainWindowControls&) = delete;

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
    std::array<QLabel*, 5> StatusBar1{};
    // The 6th panel: the sentence naming the row a run stopped on, until the next run or edit.
    QLabel* RowErrorPanel = nullptr;

    // Menu.
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr; // "Правка": the script editor's items
    QAction* Program1 = nullptr;
    QAction* Hand1 = nullptr;
    QAction* Port1 = nullptr;
    QMenu* Run1 = nullptr;
    QAction* Run2 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* Step1 = nullptr;
    QAction* Content1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Diagram1 = nullptr;

    std::unique_ptr<IndicatorPanels> lamps;

    // The status bar's panels: a long path in panel 2 shows shortened, its tooltip has it whole.
    void setStatusText(int panel, const QString& text);
    void showActivity(bool generatorRuns, bool monitorRuns);
    // The port panel: which port the driver drives, as wide as its text; the whole description on its tooltip.
    void showPort(const QString& text, const QString& toolTip);

protected:
    // Makes and places every control of window; the script editor reads the mode and run buttons from editorHost.
    void setupControls(QMainWindow* window, MainState& state, EditorHost& editorHost);
    // The dialogs come last, once the window is built.
    void createForms(QMainWindow* window, MainState& state);

private:
    void buildMenu(QMainWindow* window);
    void fillEditMenu();
    void buildRunMenu(QMainWindow* window);
    QWidget* buildToolStrip(QMainWindow* window);
    QToolBar* addBand(const QString& name);
    void buildRunBand();
    QWidget* buildPanelColumn(QMainWindow* window, MainState& state);
    void buildDataGroups();
    void buildCommandGroup();
    QWidget* buildPreview(MainState& state);
    void buildLampStrips(MainState& state);
    QWidget* buildPicturePage();
    QWidget* buildCommandsPage();
    void buildStatusBar(QMainWindow* window);
    void buildRowErrorPanel(QStatusBar* bar);
};
