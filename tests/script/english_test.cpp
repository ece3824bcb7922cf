// The script editor, its command dialogs and its messages in English; the command words stay as the file
// has them.
#include "editorfixture.h"
#include "exec/rowerror.h"
#include "script/commandreference.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"
#include "script/newrows.h"
#include "tests/panel/englishdialogs.h"
#include "tests/support/casenames.h"
#include "tests/support/widgettexts.h"

#include <QAction>

namespace {

// Checks the wording of the command dialogs, the editor, its menu, the row errors, the command
// reference and the comment of a monitor row. Tests that expect English from code they call
// directly hold a ScopedLanguage object while they do so; without one the texts are Russian.
// Command words such as SET_DATA and MONITOR are expected unchanged in English, because they
// belong to the script and not to the window.
class EnglishCommandDialog : public ::testing::TestWithParam<EnglishDialog> {};

TEST_P(EnglishCommandDialog, ShowsOnlyEnglishCaptionsThatFit)
{
    expectEnglishDialog(GetParam());
}

// An expected line is the object name, a dot, the property, a colon and the caption:
// "GroupBox1.title: Time" is the title of GroupBox1. The editor test below looks for lines of the
// same form.
INSTANTIATE_TEST_SUITE_P(
    Table, EnglishCommandDialog,
    ::testing::Values(EnglishDialog{"Delay", maker<TFormDelay>(),
                                    {"FormDelay.windowTitle: Delay", "GroupBox1.title: Time", "Label1.text: ms",
                                     "BitBtn2.text: Cancel"}},
                      EnglishDialog{"GoTo", maker<TFormGoto>(),
                                    {"FormGoto.windowTitle: Go to", "GroupBox1.title: Target row"}},
                      EnglishDialog{"If", maker<TFormCompare>(),
                                    {"FormCompare.windowTitle: If", "RadioGroup1.title: Comparison",
                                     "GroupBox1.title: Mask", "RadioGroup2.title: Action",
                                     "Edit1.toolTip: Target row"}},
                      EnglishDialog{"Loop", maker<TFormLoop>(),
                                    {"FormLoop.windowTitle: Loop", "GroupBox2.title: Number of passes"}}),
    PrintedName());

// Collects the captions from left to right, so a comparison pins the order of the columns as well
// as their wording.
QStringList headers(const QAbstractItemModel& model)
{
    QStringList captions;
    for (int column = 0; column < model.columnCount(); ++column)
        captions << model.headerData(column, Qt::Horizontal).toString();
    return captions;
}

TEST(EnglishScriptEditor, NamesItsPartsButKeepsTheCommandWords)
{
    // Declared first and therefore destroyed last, so the editor is built, read and destroyed
    // while English is in force.
    ScopedLanguage english(platform::Language::English);
    MainState state;
    FakeEditorHost host;
    ScriptEditor editor(state, host);
    editor.setRows(plainRows({"SET_DATA", "STOP"}));
    const QStringList texts = widgetTexts(&editor);
    // Comparing lists instead of testing for emptiness makes a failure print the texts that were
    // left untranslated.
    EXPECT_EQ(withCyrillic(texts), QStringList());
    for (const char* caption : {"GroupBox1.title: Script", "Edit5.toolTip: Command", "Edit1.toolTip: Parameter 1",
                                "Edit6.toolTip: Comment", "ButEnter.toolTip: Enter row",
                                "ButDelete.toolTip: Delete row"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << caption;
    const QAbstractItemModel& table = editor.table();
    EXPECT_EQ(headers(table), QStringList({"#", "Command", "Par.1", "Par.2", "Par.3", "Par.4", "Comment"}));
    EXPECT_EQ(table.index(0, 1).data().toString(), QStringLiteral("SET_DATA"));
    QStringList menu;
    for (const QAction* item : editor.editActions())
        menu << item->text();
    // The ampersand marks the letter that works as the keyboard mnemonic and is part of the text.
    // The order of the items is checked too.
    EXPECT_EQ(menu, QStringList({"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete row"}));
}

TEST(EnglishScriptEditor, TellsARowErrorInOneEnglishSentence)
{
    ScopedLanguage english(platform::Language::English);
    MainState state;
    FakeEditorHost host;
    ScriptEditor editor(state, host);
    editor.setRows(plainRows({"WAIT", "SET_DATA", "STOP"}));
    QStringList told;
    QObject::connect(&editor, &ScriptEditor::rowErrorShown, [&](const QString& sentence) { told << sentence; });
    // The row index counts from 0, and the value is a 2 followed by two capital letters O, so it
    // does not read as a number.
    editor.showRowError({1, Cell::Par1, QStringLiteral("2OO")});
    // The sentence counts rows from 1, so index 1 becomes "Row 2", while the comment box keeps the
    // index itself, "1: Error". A list of one entry also proves that the signal came exactly once.
    EXPECT_EQ(told, QStringList{QString::fromUtf8("Row 2, Par.1: “2OO” is not a number")});
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("Edit6"))->text(), QStringLiteral("1: Error"));
}

TEST(RussianScriptEditor, TellsARowErrorAsBefore)
{
    // The same two ways of counting as in English: index 2 is "Строка 3" in the sentence and "2:
    // Error" in the comment.
    const RowError error{2, Cell::Par3, QStringLiteral("x")};
    EXPECT_EQ(error.sentence(), QString::fromUtf8("Строка 3, Пар.3: «x» — не число"));
    EXPECT_EQ(error.commentText(), QStringLiteral("2: Error"));
}

TEST(EnglishCommandReference, DescribesTheCommandsUnderTheirOwnWords)
{
    ScopedLanguage english(platform::Language::English);
    const QStringList lines = commandReferenceLines();
    EXPECT_EQ(withCyrillic(lines), QStringList());
    EXPECT_EQ(lines.first(), QStringLiteral("SET_DATA - put data on the bus:"));
    EXPECT_TRUE(lines.contains(QStringLiteral("DO ... NEXT - loop:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Par.1 - the delay in ms")));
}

// The comment a monitor row gets is the user's text in the file: in the window's language, the command words not.
TEST(EnglishNewRows, AMonitorRowIsCommentedInEnglish)
{
    MainState state;
    // 100 ms starts monitoring and the 10 ms set further down stops it; the insertion tests put
    // the border between 49 and 50.
    state.monitorPeriodMs = 100;
    {
        ScopedLanguage english(platform::Language::English);
        const ScriptRow started = monitorRow(state);
        EXPECT_EQ(started.command, QStringLiteral("MONITOR"));
        EXPECT_EQ(started.comment, QStringLiteral("Start monitoring"));
        state.monitorPeriodMs = 10;
        EXPECT_EQ(monitorRow(state).comment, QStringLiteral("Stop monitoring"));
    }
    // The block has ended and Russian is back. The state still holds 10 ms, so the same row now
    // gets the Russian comment: the language is looked up when the row is made.
    EXPECT_EQ(monitorRow(state).comment, QString::fromUtf8("Стоп мониторинг"));
}

} // namespace
