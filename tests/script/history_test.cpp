// Undo and redo of every table change, the clipboard as script file text, and moving rows.
#include "editorfixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QSortFilterProxyModel>
#include <functional>

namespace {

// The table without its number column. The tester takes a row's first cell as its identity, and a number is
// the row's position, so it changes for every row below an insertion (announced by dataChanged afterwards).
class StoredCells final : public QSortFilterProxyModel {
public:
    // The proxy repeats the table's insertions, removals and moves under its own indexes, so the
    // tester still sees each of them.
    explicit StoredCells(QAbstractItemModel* table) { setSourceModel(table); }

protected:
    bool filterAcceptsColumn(int column, const QModelIndex&) const override { return column != 0; }
};

// The change receives the editor as an argument, so the table of cases can be built before any
// editor exists.
struct ChangeCase {
    const char* name;
    std::function<void(ScriptEditor&)> change;
};

} // namespace

class History : public EditorTest {
protected:
    // The menu items stay disabled while editing is not allowed, and most tests here trigger them.
    History() { editor.setEditingAllowed(true); }

    QAction* item(const char* name) const { return editor.findChild<QAction*>(QString::fromLatin1(name)); }
    // The three rows every case starts from, the second selected.
    void loadThree() { load({"WAIT", "GET_STAT", "STOP"}, 1); }

    // The base class has already built the editor when this is initialised, so list() finds the
    // table. It has to stand before the tester, which takes its address and is destroyed first.
    StoredCells stored{list()->model()};
    // Checks the model's signals and indexes during each change, so all tests on this fixture
    // cover them without assertions of their own. In Fatal mode the first violation ends the whole
    // run.
    QAbstractItemModelTester tester{&stored, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

class EveryChange : public History, public ::testing::WithParamInterface<ChangeCase> {};

// Each change undone gives back the rows, the selection and the boxes it found; redone, what it made.
TEST_P(EveryChange, UndoGivesBackWhatItFoundAndRedoWhatItMade)
{
    loadThree();
    const auto rowsBefore = shownRows();
    const QStringList boxesBefore = boxes();
    GetParam().change(editor);
    const auto rowsAfter = shownRows();
    const int selectedAfter = editor.selectedRow();
    // If the change did nothing, the comparisons after undo would pass without proving anything.
    ASSERT_NE(rowsAfter, rowsBefore);
    ASSERT_TRUE(item("Undo1")->isEnabled());

    item("Undo1")->trigger();
    EXPECT_EQ(shownRows(), rowsBefore);
    EXPECT_EQ(editor.selectedRow(), 1);
    EXPECT_EQ(boxes(), boxesBefore);
    // One undo empties the history, so a change is a single step even when it adds two rows, as
    // Loop does. It also shows that loading the script left no step behind.
    EXPECT_FALSE(item("Undo1")->isEnabled());

    item("Redo1")->trigger();
    EXPECT_EQ(shownRows(), rowsAfter);
    EXPECT_EQ(editor.selectedRow(), selectedAfter);
    EXPECT_FALSE(item("Redo1")->isEnabled());
}

// All cases start on GET_STAT, the middle of three rows. It is not a STOP row, so it may be
// deleted and cut, and it has a neighbour above for MoveUp.
INSTANTIATE_TEST_SUITE_P(
    Script, EveryChange,
    ::testing::Values(ChangeCase{"Insertion", [](ScriptEditor& e) { e.insertGetStatRow(); }},
                      ChangeCase{"Loop", [](ScriptEditor& e) { e.ButDoClick(); }},
                      ChangeCase{"Deletion", [](ScriptEditor& e) { e.ButDeleteClick(); }},
                      ChangeCase{"Enter",
                                 [](ScriptEditor& e) {
                                     e.Edit1->setText(QStringLiteral("7"));
                                     e.Edit6->setText(QStringLiteral("typed"));
                                     // Typing changes the boxes alone; this call writes both texts
                                     // into the row, as one step.
                                     e.ButEnterClick();
                                 }},
                      ChangeCase{"Cut", [](ScriptEditor& e) { e.cutRow(); }},
                      ChangeCase{"Paste",
                                 [](ScriptEditor& e) {
                                     // The clipboard is filled inside the case, so the result does
                                     // not depend on what an earlier test left there.
                                     QGuiApplication::clipboard()->setText(
                                         QStringLiteral("[1]\nCommand=SEND_DATA\nPar1=3\n"));
                                     e.pasteRows();
                                 }},
                      ChangeCase{"MoveUp", [](ScriptEditor& e) { e.moveRow(-1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(History, SeveralUndosWalkBackInOrder)
{
    loadThree();
    editor.insertGetStatRow();
    // The insertion pushed the selected row down to index 2, so this deletes the original GET_STAT
    // and leaves the inserted one.
    editor.ButDeleteClick();
    // Selecting is not a step of the history: three undos are enough to get back to the start,
    // although four calls were made.
    editor.selectRow(0);
    editor.moveRow(1);
    ASSERT_EQ(commands(), (QStringList{"GET_STAT", "WAIT", "STOP"}));
    item("Undo1")->trigger();
    EXPECT_EQ(commands(), (QStringList{"WAIT", "GET_STAT", "STOP"}));
    item("Undo1")->trigger();
    EXPECT_EQ(commands(), (QStringList{"WAIT", "GET_STAT", "GET_STAT", "STOP"}));
    item("Undo1")->trigger();
    EXPECT_EQ(commands(), (QStringList{"WAIT", "GET_STAT", "STOP"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
}

TEST_F(History, OpeningAndNewStartTheHistoryAfresh)
{
    loadThree();
    editor.insertGetStatRow();
    editor.setRows(plainRows({"WAIT", "STOP"}));
    EXPECT_FALSE(item("Undo1")->isEnabled());
    // Gives the history a new step, so the disabled Undo after ButNew shows that ButNew dropped
    // it.
    editor.insertGetStatRow();
    editor.ButNewClick();
    EXPECT_FALSE(item("Undo1")->isEnabled());
    EXPECT_EQ(commands(), QStringList{"STOP"});
}

TEST_F(History, CopyPutsTheRowOnTheClipboardAsScriptFileText)
{
    load({"WAIT", "STOP"}, 0);
    // A Cyrillic letter and an inner blank, both of which must reach the clipboard unchanged.
    editor.Edit1->setText(QStringLiteral("Ж 5"));
    editor.ButEnterClick();
    item("Copy1")->trigger();
    // Lines end in CR LF, and blank cells are written out as a single space instead of being left
    // out.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("[1]\r\nCommand=WAIT\r\nPar1=Ж 5\r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n"));
    EXPECT_EQ(commands(), (QStringList{"WAIT", "STOP"}));
}

TEST_F(History, PasteInsertsEverySectionBeforeTheSelectedRow)
{
    load({"WAIT", "STOP"}, 1);
    // As a text editor would hand it over: its own line ends, a comment line, the picture section.
    QGuiApplication::clipboard()->setText(QStringLiteral(
        "; two rows\n[7]\nCommand=SET_DATA\nPar1=12\n[8]\nCommand=GET_STAT\n[Image]\nLoadFile=x.bmp\n"));
    item("Paste1")->trigger();
    // The section numbers 7 and 8 do not decide the place: the rows go in the order of the text,
    // before the selected one. The picture section adds no row.
    EXPECT_EQ(commands(), (QStringList{"WAIT", "SET_DATA", "GET_STAT", "STOP"}));
    // Keys that the section lacks become "none", not the blank that rows inserted by the editor
    // have.
    EXPECT_EQ(shownRow(1), (QStringList{"2", "SET_DATA", "12", "none", "none", "none", "none"}));
    // STOP was selected at index 1 and two rows went in before it, so it is now at 3.
    EXPECT_EQ(editor.selectedRow(), 3);
}

TEST_F(History, TextWithoutSectionsPastesNothing)
{
    load({"WAIT", "STOP"}, 1);
    // The last text has a valid key but no section header, which is not enough to make a row.
    for (const char* text : {"", "just words", "Command=WAIT"}) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        item("Paste1")->trigger();
        EXPECT_EQ(commands(), (QStringList{"WAIT", "STOP"})) << text;
    }
    // A paste that inserts nothing leaves no step, so Undo does not offer to take back a change
    // that never happened.
    EXPECT_FALSE(item("Undo1")->isEnabled());
}

TEST_F(History, CopyThenPasteMovesARowBetweenTwoEditors)
{
    load({"WAIT", "STOP"}, 0);
    editor.Edit6->setText(QStringLiteral("a comment"));
    editor.ButEnterClick();
    editor.cutRow();
    MainState otherState;
    FakeEditorHost otherHost;
    ScriptEditor other{otherState, otherHost};
    // A new editor has its STOP row but no selection, so this gives the paste a row to go before.
    other.selectRow(0);
    other.pasteRows();
    // As a saved file reopens: the reader trims a value's blanks.
    EXPECT_EQ(other.table().row(0), (ScriptRow{"WAIT", "", "", "", "", "a comment"}));
    EXPECT_EQ(commands(), QStringList{"STOP"});
}

TEST_F(History, AStopRowIsNeitherCutNorDeletedFromTheMenu)
{
    load({"WAIT", "STOP"}, 1);
    EXPECT_FALSE(item("Cut1")->isEnabled());
    EXPECT_FALSE(item("DeleteRow1")->isEnabled());
    EXPECT_TRUE(item("Copy1")->isEnabled());
    // Called directly, past the disabled menu item: cutRow itself refuses a STOP row.
    editor.cutRow();
    EXPECT_EQ(commands(), (QStringList{"WAIT", "STOP"}));
    editor.selectRow(0);
    EXPECT_TRUE(item("Cut1")->isEnabled());
    EXPECT_TRUE(item("DeleteRow1")->isEnabled());
    item("DeleteRow1")->trigger();
    EXPECT_EQ(commands(), QStringList{"STOP"});
}

TEST_F(History, MovingSwapsWithTheNeighbourAndTheSelectionFollows)
{
    load({"WAIT", "GET_STAT", "SET_DATA", "STOP"}, 0);
    editor.moveRow(1);
    EXPECT_EQ(commands(), (QStringList{"GET_STAT", "WAIT", "SET_DATA", "STOP"}));
    EXPECT_EQ(editor.selectedRow(), 1);
    EXPECT_EQ(box("Edit5")->text(), QStringLiteral("WAIT"));
    editor.moveRow(1);
    // Not past the STOP row, and a STOP row does not move.
    editor.moveRow(1);
    // WAIT went from index 0 to 1 and then to 2. The third call had only the STOP row below it and
    // changed nothing.
    EXPECT_EQ(commands(), (QStringList{"GET_STAT", "SET_DATA", "WAIT", "STOP"}));
    editor.selectRow(3);
    editor.moveRow(-1);
    editor.selectRow(0);
    // The first row has no neighbour above, so this leaves the order as it is.
    editor.moveRow(-1);
    EXPECT_EQ(commands(), (QStringList{"GET_STAT", "SET_DATA", "WAIT", "STOP"}));
}

TEST_F(History, NothingWorksWhileEditingIsNotAllowed)
{
    loadThree();
    // Puts a step into the history, so the disabled Undo below is due to the lock and not to an
    // empty history.
    editor.insertGetStatRow();
    editor.setEditingAllowed(false);
    for (const char* name : {"Undo1", "Redo1", "Cut1", "Copy1", "Paste1", "DeleteRow1"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    editor.moveRow(-1);
    EXPECT_EQ(commands(), (QStringList{"WAIT", "GET_STAT", "GET_STAT", "STOP"}));
}
