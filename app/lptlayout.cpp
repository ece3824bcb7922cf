// The main window's controls, their places and their names.
#include "platform/ui/latching.h"
#include "app/controls.h"
#include "app/windowtexts.h"
#include "app/sharingsplitter.h"
#include "panel/lamps.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/font.h"
#include "platform/ui/windowcontrols.h"
#include "script/commandreference.h"
#include "script/scripteditor.h"

#include <QAction>
#include <QMainWindow>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

using platform::iconFor;
using platform::makeAction;
using platform::makeButton;
using platform::makeGroup;
using platform::makePanel;
using platform::tightGrid;

// One row of a panel group: the action button and its "Настроить" button beside it.
void addButtonRow(QGridLayout* grid, int row, QToolButton* action, QToolButton* configure)
{
    // Column 0 takes the action and column 1 the configure button, so the configure buttons of a
    // group line up under each other.
    grid->addWidget(action, row, 0);
    // A null configure leaves column 1 of that row empty.
    if (configure)
        grid->addWidget(configure, row, 1);
}

// One source for the text of every configure button, so they share a single translation entry.
QString configureText()
{
    return WindowTexts::tr("Настроить");
}

} // namespace

// Both are defined here because destroying lamps needs the full IndicatorPanels type, which this
// file includes.
MainWindowControls::MainWindowControls() = default;
MainWindowControls::~MainWindowControls() = default;

// The order of the steps matters. The menu comes first, since the run band connects to Run2 and
// Stop1 and fillEditMenu fills Edit1; the editor comes before fillEditMenu, which asks it for its
// actions. Qt parents own the widgets, so the members are plain pointers into that tree.
void MainWindowControls::setupControls(QMainWindow* window, MainState& state, EditorHost& editorHost)
{
    window->setObjectName(QStringLiteral("MainForm"));
    window->setWindowTitle(QStringLiteral("Kelvo LPT"));
    window->setFont(platform::designedFont());
    window->setWindowIcon(iconFor(QStringLiteral("kelvo-lpt")));
    window->resize(691, 480);
    // Equal to the starting height, so the window can grow taller but never shorter than it opens.
    window->setMinimumHeight(480);
    // Runs after resize, because the centring uses the window's size. With 1920 by 1040 available,
    // the centre is (959, 519); the window's own centre is (345, 239), so it moves to (614, 280).
    // Without a screen the position is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());

    buildMenu(window);
    auto* central = new QWidget(window);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolStrip(window));

    Splitter1 = new SharingSplitter(central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setOpaqueResize(true);
    // Dragging the handle stops at a pane's minimum size instead of hiding the pane, so neither
    // the script nor the panels can vanish.
    Splitter1->setChildrenCollapsible(false);
    // The window is only the first parent; adding the editor to Splitter1 below makes the splitter
    // its parent.
    GroupBox1 = new ScriptEditor(state, editorHost, window);
    // Shortcuts to widgets the editor made, so they are valid only as long as GroupBox1 lives.
    Panel7 = GroupBox1->Panel7;
    PaintBox13 = GroupBox1->PaintBox13;
    fillEditMenu();
    Splitter1->addWidget(GroupBox1);
    Splitter1->addWidget(buildPanelColumn(window, state));
    // Factor 0 for the editor and 1 for the panel column: when the window widens, the extra width
    // goes to the panels and the script keeps its own.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // The tool strip has a fixed height, so the stretch of 1 gives the splitter all the height
    // that is left.
    column->addWidget(Splitter1, 1);
    window->setCentralWidget(central);
    buildStatusBar(window);
}

void MainWindowControls::buildMenu(QMainWindow* window)
{
    QMenu* file = window->menuBar()->addMenu(WindowTexts::tr("&Файл"));
    New1 = makeAction(QStringLiteral("New1"), WindowTexts::tr("&Создать"), window, QStringLiteral("ButNew"));
    Open1 = makeAction(QStringLiteral("Open1"), WindowTexts::tr("&Открыть"), window, QStringLiteral("ButOpen"));
    Save1 = makeAction(QStringLiteral("Save1"), WindowTexts::tr("Со&хранить"), window, QStringLiteral("ButSave"));
    Exit1 = makeAction(QStringLiteral("Exit1"), WindowTexts::tr("В&ыход"), window, QStringLiteral("Exit1"));
    file->addActions({New1, Open1, Save1});
    file->addSeparator();
    file->addAction(Exit1);

    // Its items are the script editor's, made with it.
    Edit1 = window->menuBar()->addMenu(WindowTexts::tr("&Правка"));
    Edit1->setObjectName(QStringLiteral("Edit1"));

    QMenu* mode = window->menuBar()->addMenu(WindowTexts::tr("&Режим"));
    Program1 = makeAction(QStringLiteral("Program1"), WindowTexts::tr("&Программирования"), window,
                          QStringLiteral("ButTrigger"));
    Hand1 = makeAction(QStringLiteral("Hand1"), WindowTexts::tr("&Ручной"), window, QStringLiteral("ButHand"));
    // No action group ties these two together here, so code that changes the mode has to set both
    // marks, or both could show as checked.
    for (QAction* item : {Program1, Hand1})
        item->setCheckable(true);
    // The window opens in manual mode; ButHand in buildToolStrip starts checked to match, and the
    // run commands start disabled.
    Hand1->setChecked(true);
    mode->addActions({Program1, Hand1});
    mode->addSeparator();
    Port1 = makeAction(QStringLiteral("Port1"), WindowTexts::tr("П&орт…"), window);
    mode->addAction(Port1);
    buildRunMenu(window);

    Diagram1 = makeAction(QStringLiteral("Diagram1"), WindowTexts::tr("&Временная диаграмма"), window);
    window->menuBar()->addMenu(WindowTexts::tr("&Вид"))->addAction(Diagram1);

    QMenu* help = window->menuBar()->addMenu(QStringLiteral("&?"));
    Content1 = makeAction(QStringLiteral("Content1"), WindowTexts::tr("&Справка"), window, QStringLiteral("Content1"));
    About1 = makeAction(QStringLiteral("About1"), WindowTexts::tr("&О программе"), window, QStringLiteral("About1"));
    help->addActions({Content1, About1});
}

void MainWindowControls::fillEditMenu()
{
    // The slices depend on the order in which editActions() lists its items: 0 and 1, then 2 to 4,
    // then the rest from 5. With eight actions the menu shows groups of 2, 3 and 3. An action
    // inserted early in that list shifts the later ones across the separators.
    const QList<QAction*> items = GroupBox1->editActions();
    Edit1->addActions(items.mid(0, 2));
    Edit1->addSeparator();
    Edit1->addActions(items.mid(2, 3));
    Edit1->addSeparator();
    Edit1->addActions(items.mid(5));
}

// Has to run before buildRunBand, which connects its buttons to the Run2 and Stop1 made here.
void MainWindowControls::buildRunMenu(QMainWindow* window)
{
    Run1 = window->menuBar()->addMenu(WindowTexts::tr("&Действия"));
    Run1->setObjectName(QStringLiteral("Run1"));
    Run2 = makeAction(QStringLiteral("Run2"), WindowTexts::tr("&Пуск"), window, QStringLiteral("ButRun"));
    Stop1 = makeAction(QStringLiteral("Stop1"), WindowTexts::tr("&Стоп"), window, QStringLiteral("ButStop"));
    Step1 = makeAction(QStringLiteral("Step1"), WindowTexts::tr("&Выполнить шаг"), window, QStringLiteral("ButStep"));
    Run2->setCheckable(true);
    Stop1->setCheckable(true);
    Run1->addActions({Run2, Stop1});
    Run1->addSeparator();
    Run1->addAction(Step1);
    // The menu and its actions are disabled separately. Enabling the menu later does not enable
    // the actions, so whoever opens the run commands must do both.
    Run1->setEnabled(false);
    for (QAction* item : {Run2, Stop1, Step1})
        item->setEnabled(false);
}

// Appends to the layout of CoolBar1, so the bands stand from left to right in the order of the
// calls.
QToolBar* MainWindowControls::addBand(const QString& name)
{
    auto* band = new QToolBar(CoolBar1);
    band->setObjectName(name);
    // The band sits in an ordinary layout and not in the main window's toolbar area, so it is
    // pinned: there is nowhere to dock it.
    band->setMovable(false);
    band->setFloatable(false);
    band->setIconSize(QSize(16, 16));
    CoolBar1->layout()->addWidget(band);
    return band;
}

QWidget* MainWindowControls::buildToolStrip(QMainWindow* window)
{
    CoolBar1 = makePanel(QStringLiteral("CoolBar1"), window, QFrame::Raised);
    CoolBar1->setFixedHeight(28);
    // Must exist before the first addBand call, which reaches it through CoolBar1->layout()
    // without a null check.
    auto* bands = new QHBoxLayout(CoolBar1);
    bands->setContentsMargins(2, 0, 2, 0);
    bands->setSpacing(6);
    ToolBar1 = addBand(QStringLiteral("ToolBar1"));
    ButNew = makeButton(QStringLiteral("ButNew"), WindowTexts::tr("Создать"), ToolBar1);
    ButOpen = makeButton(QStringLiteral("ButOpen"), WindowTexts::tr("Открыть"), ToolBar1);
    ButSave = makeButton(QStringLiteral("ButSave"), WindowTexts::tr("Сохранить"), ToolBar1);
    for (QToolButton* b : {ButNew, ButOpen, ButSave})
        ToolBar1->addWidget(b);

    ToolBar2 = addBand(QStringLiteral("ToolBar2"));
    ButTrigger = makeButton(QStringLiteral("ButTrigger"), WindowTexts::tr("Режим программирования"), ToolBar2);
    ButHand = makeButton(QStringLiteral("ButHand"), WindowTexts::tr("Ручной режим"), ToolBar2);
    // The mode pair and the run pair ask for StaysDown, while SpeedGen and SpeedMonitoring ask for
    // Releases, since those two may both be off.
    latchPair(ButTrigger, ButHand, PressedClick::StaysDown);
    // Agrees with Hand1, checked in buildMenu; the two starting states have to be changed
    // together.
    ButHand->setChecked(true);
    ToolBar2->addWidget(ButTrigger);
    ToolBar2->addWidget(ButHand);

    buildRunBand();
    // Added after the last band, so the spare width collects on the right and the bands stay
    // packed to the left.
    bands->addStretch(1);
    return CoolBar1;
}

void MainWindowControls::buildRunBand()
{
    ToolBar3 = addBand(QStringLiteral("ToolBar3"));
    ButRun = makeButton(QStringLiteral("ButRun"), WindowTexts::tr("Старт"), ToolBar3);
    ButStop = makeButton(QStringLiteral("ButStop"), WindowTexts::tr("Стоп"), ToolBar3);
    latchPair(ButRun, ButStop, PressedClick::StaysDown);
    ButStep = makeButton(QStringLiteral("ButStep"), WindowTexts::tr("Выполнить текущий шаг"), ToolBar3);
    ToolBar3->addWidget(ButRun);
    ToolBar3->addWidget(ButStop);
    ToolBar3->addSeparator();
    ToolBar3->addWidget(ButStep);
    // Matches the disabled Run2, Stop1 and Step1 in the menu, so neither route can start a run in
    // the opening manual mode.
    for (QToolButton* b : {ButRun, ButStop, ButStep})
        b->setEnabled(false);
    // The menu's check marks follow the two run buttons.
    QObject::connect(ButRun, &QToolButton::toggled, Run2, &QAction::setChecked);
    // One way only: a click on the checkable menu item flips its own mark without moving the
    // button here, and the mark follows the button again at the button's next toggle.
    QObject::connect(ButStop, &QToolButton::toggled, Stop1, &QAction::setChecked);
}

// Two columns side by side: the button groups at a fixed width and the preview, which takes the
// rest. At the minimum width of 325, the 65 for the buttons and 1 of spacing leave at most 259 for
// the preview.
QWidget* MainWindowControls::buildPanelColumn(QMainWindow* window, MainState& state)
{
    Panel1 = makePanel(QStringLiteral("Panel1"), window);
    Panel1->setMinimumWidth(325);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);

    PanelButton = makePanel(QStringLiteral("PanelButton"), Panel1);
    PanelButton->setFixedWidth(65);
    auto* groups = new QVBoxLayout(PanelButton);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(0);
    // Both builders only create the groups, with PanelButton as parent; the loop below puts them
    // into the column, so it must come after them.
    buildDataGroups();
    buildCommandGroup();
    for (QGroupBox* group : {GroupData, GroupControl, GroupStatus})
        groups->addWidget(group);
    // The three groups above have fixed heights, 113 + 54 + 85 = 252, so this one gets the stretch
    // and takes whatever height remains.
    groups->addWidget(GroupMisc, 1);
    row->addWidget(PanelButton);
    row->addWidget(buildPreview(state), 1);
    return Panel1;
}

void MainWindowControls::buildDataGroups()
{
    // An action and its configure button are 29 + 20 = 49 wide together, which has to fit in the
    // 65 of PanelButton. The fixed group heights follow from the row height: three rows of 30 take
    // 90 of the 113 in GroupData, leaving 23 for title and margins. Changing a size here means
    // changing those heights too.
    const QSize action(29, 30);
    const QSize configure(20, 30);
    GroupData = makeGroup(QStringLiteral("GroupData"), WindowTexts::tr("Данные"), PanelButton);
    GroupData->setFixedHeight(113);
    auto* data = tightGrid(GroupData);
    ButSetData = makeButton(QStringLiteral("ButSetData"), WindowTexts::tr("Установить данные"), GroupData, action);
    SpeedSetConfig = makeButton(QStringLiteral("SpeedSetConfig"), configureText(), GroupData, configure, "Configure");
    SpeedSendData = makeButton(QStringLiteral("SpeedSendData"), WindowTexts::tr("Отправить данные"), GroupData, action);
    SpeedSendConfig = makeButton(QStringLiteral("SpeedSendConfig"), configureText(), GroupData, configure, "Configure");
    SpeedGen = makeButton(QStringLiteral("SpeedGen"), WindowTexts::tr("Частота"), GroupData, action);
    SpeedGenConf = makeButton(QStringLiteral("SpeedGenConf"), configureText(), GroupData, configure, "Configure");
    addButtonRow(data, 0, ButSetData, SpeedSetConfig);
    addButtonRow(data, 1, SpeedSendData, SpeedSendConfig);
    addButtonRow(data, 2, SpeedGen, SpeedGenConf);

    GroupControl = makeGroup(QStringLiteral("GroupControl"), WindowTexts::tr("Управл."), PanelButton);
    GroupControl->setFixedHeight(54);
    auto* control = tightGrid(GroupControl);
    SpeedSetControl = makeButton(QStringLiteral("SpeedSetControl"), WindowTexts::tr("Установить управляющие сигналы"),
                                 GroupControl, action);
    SpeedControlConf = makeButton(QStringLiteral("SpeedControlConf"), configureText(), GroupControl, configure, "Configure");
    addButtonRow(control, 0, SpeedSetControl, SpeedControlConf);

    GroupStatus = makeGroup(QStringLiteral("GroupStatus"), WindowTexts::tr("Входы"), PanelButton);
    GroupStatus->setFixedHeight(85);
    auto* status = tightGrid(GroupStatus);
    SpeedMonitoring = makeButton(QStringLiteral("SpeedMonitoring"), WindowTexts::tr("Считать входы"), GroupStatus, action);
    SpeedMonitConf = makeButton(QStringLiteral("SpeedMonitConf"), configureText(), GroupStatus, configure, "Configure");
    SpeedStatus = makeButton(QStringLiteral("SpeedStatus"), WindowTexts::tr("Считывать входы"), GroupStatus, QSize(49, 30));
    addButtonRow(status, 0, SpeedMonitoring, SpeedMonitConf);
    // Has no configure button, so it spans both columns; its width of 49 equals the 29 + 20 of the
    // row above.
    status->addWidget(SpeedStatus, 1, 0, 1, 2, Qt::AlignHCenter);
    // The two buttons sit in different groups, so they are latched explicitly, and only here, once
    // both exist.
    latchPair(SpeedGen, SpeedMonitoring, PressedClick::Releases);
}

void MainWindowControls::buildCommandGroup()
{
    GroupMisc = makeGroup(QStringLiteral("GroupMisc"), WindowTexts::tr("Команды"), PanelButton);
    // Starts disabled because the window opens in manual mode. The buttons inside keep their own
    // enabled flags, so enabling the group alone brings them all back.
    GroupMisc->setEnabled(false);
    auto* misc = tightGrid(GroupMisc);
    // Smaller than the sizes in buildDataGroups: four rows take 100 pixels of height, and the
    // group gets only what the fixed ones above leave over.
    const QSize flow(24, 25);
    const QSize flowConfigure(20, 25);
    ButDelay = makeButton(QStringLiteral("ButDelay"), WindowTexts::tr("Задержка"), GroupMisc, flow);
    SpeedButton2 = makeButton(QStringLiteral("SpeedButton2"), configureText(), GroupMisc, flowConfigure, "Configure");
    ButGoto = makeButton(QStringLiteral("ButGoto"), WindowTexts::tr("Переход"), GroupMisc, flow);
    ButGotoConf = makeButton(QStringLiteral("ButGotoConf"), configureText(), GroupMisc, flowConfigure, "Configure");
    ButIf = makeButton(QStringLiteral("ButIf"), WindowTexts::tr("Если"), GroupMisc, flow);
    ButIfConf = makeButton(QStringLiteral("ButIfConf"), configureText(), GroupMisc, flowConfigure, "Configure");
    ButDo = makeButton(QStringLiteral("ButDo"), WindowTexts::tr("Цикл"), GroupMisc, flow);
    ButConfigLoop = makeButton(QStringLiteral("ButConfigLoop"), configureText(), GroupMisc, flowConfigure, "Configure");
    addButtonRow(misc, 0, ButDelay, SpeedButton2);
    addButtonRow(misc, 1, ButGoto, ButGotoConf);
    addButtonRow(misc, 2, ButIf, ButIfConf);
    addButtonRow(misc, 3, ButDo, ButConfigLoop);
}

QWidget* MainWindowControls::buildPreview(MainState& state)
{
    GroupBox2 = makeGroup(QStringLiteral("GroupBox2"), WindowTexts::tr("Предпросмотр"), Panel1);
    auto* column = new QVBoxLayout(GroupBox2);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(2);

    Panel8 = makePanel(QStringLiteral("Panel8"), GroupBox2);
    Panel8->setFixedHeight(25);
    PaintBox19 = new PaintBox(QStringLiteral("PaintBox19"), Panel8);
    PaintBox19->setToolTip(WindowTexts::tr("Ручной"));
    column->addWidget(Panel8);
    // Creates Panel9, which the next line places, so the two cannot be swapped.
    buildLampStrips(state);
    column->addWidget(Panel9);

    PageControl1 = new QTabWidget(GroupBox2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // Both page builders use PageControl1 as the parent of what they make, so it must be assigned
    // before they run. The picture page is added first and so has index 0, the one selected below.
    PageControl1->addTab(buildPicturePage(), WindowTexts::tr("Схема"));
    PageControl1->addTab(buildCommandsPage(), WindowTexts::tr("Команды"));
    PageControl1->setCurrentIndex(0);
    column->addWidget(PageControl1, 1);
    return GroupBox2;
}

void MainWindowControls::buildLampStrips(MainState& state)
{
    Panel9 = makePanel(QStringLiteral("Panel9"), GroupBox2, QFrame::Sunken);
    Panel9->setFixedHeight(121);
    auto* strips = new QGridLayout(Panel9);
    strips->setContentsMargins(3, 3, 2, 3);
    strips->setHorizontalSpacing(3);
    strips->setVerticalSpacing(4);
    // Has to precede the table below, which copies the panel pointers out of it. The window's
    // lamps pointer owns the object, while Panel9 is passed in as the place for its panels.
    lamps = std::make_unique<IndicatorPanels>(state, Panel9);
    // QT_TRANSLATE_NOOP only marks the captions for the translation tools and leaves the plain
    // strings; the lookup happens in the loop through WindowTexts::tr, so the context named here
    // must stay "WindowTexts".
    const std::array<std::pair<const char*, QFrame*>, 3> rows{
        {{QT_TRANSLATE_NOOP("WindowTexts", "Данные"), lamps->Panel2},
         {QT_TRANSLATE_NOOP("WindowTexts", "Управл."), lamps->Panel3},
         {QT_TRANSLATE_NOOP("WindowTexts", "Входы"), lamps->Panel10}}};
    // The index is both table entry and grid row: 0 puts the data caption beside Panel2, 2 the
    // input caption beside Panel10. The bound of 3 must follow the size of the array.
    for (int i = 0; i < 3; ++i) {
        strips->addWidget(new QLabel(WindowTexts::tr(rows[i].first), Panel9), i, 0);
        strips->addWidget(rows[i].second, i, 1, Qt::AlignLeft);
    }
    // Column 2 is empty and takes the spare width, so captions and lamps stay together at the
    // left.
    strips->setColumnStretch(2, 1);
}

QWidget* MainWindowControls::buildPicturePage()
{
    TabImage = new QWidget(PageControl1);
    TabImage->setObjectName(QStringLiteral("TabImage"));
    auto* picturePage = new QVBoxLayout(TabImage);
    picturePage->setContentsMargins(0, 0, 0, 0);
    picturePage->setSpacing(0);
    Panel11 = makePanel(QStringLiteral("Panel11"), TabImage);
    Panel11->setFixedHeight(25);
    auto* pictureTools = new QHBoxLayout(Panel11);
    pictureTools->setContentsMargins(0, 0, 1, 0);
    // Put in before the buttons, so they are pushed to the right edge, less the margin of 1.
    pictureTools->addStretch(1);
    ButPicture = makeButton(QStringLiteral("ButPicture"), WindowTexts::tr("Загрузить схему"), Panel11, QSize(41, 22));
    SpeedButton1 = makeButton(QStringLiteral("SpeedButton1"), WindowTexts::tr("Очистить"), Panel11, QSize(23, 22));
    pictureTools->addWidget(ButPicture);
    // Keeps the clear button well apart from the load button, on top of the layout's usual
    // spacing.
    pictureTools->addSpacing(39);
    pictureTools->addWidget(SpeedButton1);
    picturePage->addWidget(Panel11);
    ScrollBox1 = new QScrollArea(TabImage);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // and deletes it.
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);
    // The label keeps its own size instead of being fitted to the view, so a large picture scrolls
    // rather than being cut off. Code that sets a picture must also size the label to it.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picturePage->addWidget(ScrollBox1, 1);
    return TabImage;
}

QWidget* MainWindowControls::buildCommandsPage()
{
    Memo1 = new QPlainTextEdit(PageControl1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Lines of the reference stay whole, so its layout does not change with the width of the pane;
    // long ones are reached with the horizontal bar.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Filled once while the window is built, so the reference keeps the language in force at that
    // moment.
    Memo1->setPlainText(commandReferenceText());
    return Memo1;
}
