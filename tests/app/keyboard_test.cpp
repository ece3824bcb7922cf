// The keyboard: menus by Alt and their letter, shortcuts that follow their items, and the stop keys.
#include "tests/app/windowfixture.h"
#include "tests/support/casenames.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTableView>

namespace {

// The cells not given hold a single space, not an empty string, so a row built here has the same
// blank cells as kTrigger's last one.
ScriptRow plain(const char* command, const char* par1 = " ")
{
    return {QString::fromUtf8(command), QString::fromUtf8(par1), QStringLiteral(" "), QStringLiteral(" "),
            QStringLiteral(" "), QStringLiteral(" ")};
}

// A generator of 100 ms and 150 ms on D0.
const ScriptRow kTrigger{QStringLiteral("TRIGGER"), QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("1"),
                         QStringLiteral("1"), QStringLiteral(" ")};

// The letter after the "&", in upper case; none when the caption has no mark.
QChar markedLetter(const QString& caption)
{
    // Only the first "&" counts. A caption that ends in "&" gives the null letter too, since there
    // is nothing behind the mark to read. Upper case makes "&f" and "&F" the same letter, so the
    // uniqueness test sees them as a clash.
    const qsizetype mark = caption.indexOf(u'&');
    return mark >= 0 && mark + 1 < caption.size() ? caption[mark + 1].toUpper() : QChar();
}

} // namespace

// Shows and activates the window before each test, because Qt matches a key against shortcuts only
// in the active window. The tests then go through load() for a script and press() for the keys,
// and read the result from the form, the port's trace or the generator.
class Keyboard : public WindowTest {
protected:
    void SetUp() override
    {
        // The base goes first: the form used on the next lines is its work. The ASSERT at the end
        // keeps the test body from running when the window never becomes active, so key tests
        // don't fail for that reason.
        WindowTest::SetUp();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The keys go to the window and not to the focused widget. A test that needs a key to land in
    // an edit box has to send it to that box itself.
    void press(const QKeySequence& keys) { QTest::keySequence(form.get(), keys); }
    void load(std::vector<ScriptRow> rows)
    {
        // Clicking ButTrigger enters the programming mode, without which F9 does not run the
        // script. The last row ends up selected, so a test that steps or edits another row must
        // select it after this call.
        click("ButTrigger");
        form->GroupBox1->setRows(std::move(rows));
        form->GroupBox1->selectLastRow();
    }
    bool running() { return form->ButRun->isChecked(); }
};

// Letters must be unique among the menus and, separately, within each menu; two different menus
// may use the same letter for an item. Each letter is checked before it is inserted, so it is the
// second holder of a letter that fails and is printed.
TEST_F(Keyboard, EveryMenuAndItemHasItsOwnAltLetter)
{
    QSet<QChar> menuLetters;
    for (QAction* menuItem : form->menuBar()->actions()) {
        const QChar letter = markedLetter(menuItem->text());
        EXPECT_FALSE(letter.isNull()) << menuItem->text().toStdString();
        EXPECT_FALSE(menuLetters.contains(letter)) << menuItem->text().toStdString();
        menuLetters.insert(letter);
        QSet<QChar> itemLetters;
        for (QAction* item : menuItem->menu()->actions()) {
            // A separator is an action too, but has no caption to mark.
            if (item->isSeparator())
                continue;
            const QChar itemLetter = markedLetter(item->text());
            EXPECT_FALSE(itemLetter.isNull()) << item->text().toStdString();
            EXPECT_FALSE(itemLetters.contains(itemLetter)) << item->text().toStdString();
            itemLetters.insert(itemLetter);
        }
    }
}

TEST_F(Keyboard, AltAndTheLetterOpensTheMenu)
{
    QMenu* file = form->menuBar()->actions()[0]->menu();
    ASSERT_FALSE(file->isVisible());
    // For a Cyrillic letter Qt's key code is the code point of the capital, hence Ф for the key
    // and ф for the text it types. The letter has to match the mark of the first menu in the bar.
    QTest::sendKeyEvent(QTest::Click, form.get(), Qt::Key(QChar(u'Ф').unicode()), QStringLiteral("ф"),
                        Qt::AltModifier);
    EXPECT_TRUE(file->isVisible());
    // An open menu is a popup that takes the keyboard and mouse, so it is closed before the window
    // goes away.
    file->close();
}

struct ShortcutCase {
    const char* item;
    QKeySequence keys;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ShortcutCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ShortcutCase& c, std::ostream* out)
{
    *out << c.item;
}

class Shortcuts : public Keyboard, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(Shortcuts, AreListedOnTheirItems)
{
    // shortcut() gives just the first key sequence of an action. Redo1 is therefore listed with
    // Ctrl+Shift+Z, although Ctrl+Y redoes as well.
    EXPECT_EQ(action(GetParam().item)->shortcut(), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Window, Shortcuts,
                         ::testing::Values(ShortcutCase{"New1", QKeySequence(Qt::CTRL | Qt::Key_N)},
                                           ShortcutCase{"Open1", QKeySequence(Qt::CTRL | Qt::Key_O)},
                                           ShortcutCase{"Save1", QKeySequence(Qt::CTRL | Qt::Key_S)},
                                           ShortcutCase{"Run2", QKeySequence(Qt::Key_F9)},
                                           ShortcutCase{"Stop1", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
                                           ShortcutCase{"Step1", QKeySequence(Qt::Key_F8)},
                                           ShortcutCase{"Content1", QKeySequence(Qt::Key_F1)},
                                           ShortcutCase{"Undo1", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                                           ShortcutCase{"Redo1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                                           ShortcutCase{"Cut1", QKeySequence(Qt::CTRL | Qt::Key_X)},
                                           ShortcutCase{"Copy1", QKeySequence(Qt::CTRL | Qt::Key_C)},
                                           ShortcutCase{"Paste1", QKeySequence(Qt::CTRL | Qt::Key_V)},
                                           ShortcutCase{"DeleteRow1", QKeySequence(Qt::Key_Delete)}),
                         PrintedName());

// The WAIT row keeps the run going while the first Ctrl+N arrives, and the two rows survive it.
// After the stop the same key leaves the one row of a new script.
TEST_F(Keyboard, CtrlNStartsANewScriptUnlessARunLocksIt)
{
    load({plain("WAIT", "1000"), plain("STOP")});
    click("ButRun");
    press(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(form->state.rowCount, 2);
    click("ButStop");
    press(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(form->state.rowCount, 1);
    EXPECT_EQ(statusText(2), QStringLiteral("Создать"));
}

TEST_F(Keyboard, F9RunsOnlyInProgrammingMode)
{
    press(QKeySequence(Qt::Key_F9));
    EXPECT_FALSE(running());
    load({plain("WAIT", "1000"), plain("STOP")});
    click("ButHand"); // the menu "Действия" is now disabled, its items as they were
    // The item itself must still be enabled here, otherwise the next check would pass for the
    // wrong reason: it is the disabled menu that has to hold F9 back.
    ASSERT_TRUE(form->Run2->isEnabled());
    press(QKeySequence(Qt::Key_F9));
    EXPECT_FALSE(running());
    click("ButTrigger");
    press(QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(running());
}

TEST_F(Keyboard, F8StepsTheSelectedRowOnlyWhenStepIsAvailable)
{
    press(QKeySequence(Qt::Key_F8));
    EXPECT_TRUE(port->writes().size() == 3u); // the start-up reset only
    load({plain("SET_DATA", "85"), plain("STOP")});
    form->GroupBox1->selectRow(0);
    ASSERT_TRUE(form->Step1->isEnabled());
    press(QKeySequence(Qt::Key_F8));
    // A step writes its value to the port and leaves the panel's data byte alone: 85 goes out
    // while dataValue stays 0. The selection then moves from row 0 to row 1, ready for the next
    // step.
    EXPECT_EQ(form->state.dataValue, 0);
    EXPECT_EQ(port->writes().back().value, 85);
    EXPECT_EQ(form->GroupBox1->selectedRow(), 1);
}

// The name serves only to print the case; the test uses the keys.
struct StopKeyCase {
    const char* name;
    QKeySequence keys;
};

void PrintTo(const StopKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class StopKeys : public Keyboard, public ::testing::WithParamInterface<StopKeyCase> {};

TEST_P(StopKeys, StopARunningRun)
{
    // TRIGGER starts the generator and the long WAIT holds the run open, so the key has two things
    // to end: the run and the generator it started.
    load({kTrigger, plain("WAIT", "100000"), plain("STOP")});
    click("ButRun");
    clock.advance(10);
    ASSERT_TRUE(running());
    press(GetParam().keys);
    EXPECT_FALSE(running());
    EXPECT_FALSE(form->generator().running());
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Останов"));
}

// Without a run they do nothing: a generator a single step started goes on.
TEST_P(StopKeys, DoNothingWithoutARun)
{
    load({kTrigger, plain("STOP")});
    form->GroupBox1->selectRow(0);
    click("ButStep");
    ASSERT_TRUE(form->generator().running());
    press(GetParam().keys);
    EXPECT_TRUE(form->generator().running());
    // The same holds in the manual mode: the key neither stops the monitor nor releases its
    // button.
    click("ButHand");
    click("SpeedMonitoring");
    press(GetParam().keys);
    EXPECT_TRUE(form->monitor().running());
    EXPECT_TRUE(form->SpeedMonitoring->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Window, StopKeys,
                         ::testing::Values(StopKeyCase{"Escape", QKeySequence(Qt::Key_Escape)},
                                           StopKeyCase{"ShiftF5", QKeySequence(Qt::SHIFT | Qt::Key_F5)}),
                         PrintedName());

// The editing keys work on the list; in an edit box they are the box's own.
TEST_F(Keyboard, EditingKeysUndoRedoDeleteAndMoveRows)
{
    load({plain("WAIT", "1000"), plain("GET_STAT"), plain("STOP")});
    form->GroupBox1->selectRow(1);
    form->GroupBox1->ListView1->setFocus();
    // The move turns WAIT, GET_STAT, STOP into GET_STAT, WAIT, STOP, and Delete then leaves two
    // rows. These are two separate undo steps: the first Ctrl+Z brings back the third row, the
    // second puts WAIT on top again.
    press(QKeySequence(Qt::CTRL | Qt::Key_Up));
    EXPECT_EQ(form->GroupBox1->table().row(0).command, QStringLiteral("GET_STAT"));
    press(QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(form->state.rowCount, 2);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form->state.rowCount, 3);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form->GroupBox1->table().row(0).command, QStringLiteral("WAIT"));
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Ctrl+Y repeats the move and Ctrl+Shift+Z the deletion. The count of 2 proves that both keys
    // redo, since a single redo would repeat only the move and leave 3 rows.
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(form->state.rowCount, 2);

    form->GroupBox1->Edit6->setFocus();
    form->GroupBox1->Edit6->setText(QStringLiteral("ab"));
    // setText() leaves the cursor at the end, where Delete has nothing to remove. From position 0
    // it takes the "a", and the unchanged row count shows that the list did not get the key.
    form->GroupBox1->Edit6->setCursorPosition(0);
    QTest::keyClick(form->GroupBox1->Edit6, Qt::Key_Delete);
    EXPECT_EQ(form->GroupBox1->Edit6->text(), QStringLiteral("b"));
    EXPECT_EQ(form->state.rowCount, 2);
}
