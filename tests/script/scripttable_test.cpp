// The list's columns and the table as the interpreter and the file writer read it.
#include "editorfixture.h"
#include "script/commandreference.h"
#include "tests/support/casenames.h"

#include <QHeaderView>
#include <QStyle>

namespace {

TEST_F(EditorTest, TheListHasTheSevenColumnsAtTheirWidths)
{
    QHeaderView* header = list()->horizontalHeader();
    QStringList captions;
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column) {
        captions << list()->model()->headerData(column, Qt::Horizontal).toString();
        widths << header->sectionSize(column);
    }
    EXPECT_EQ(captions, (QStringList{"№", "Команды", "Пар.1", "Пар.2", "Пар.3", "Пар.4", "Комментарий"}));
    // The first width is left out because the number column is measured from the font;
    // NumberColumn checks it.
    EXPECT_EQ(widths.mid(1), (QList<int>{80, 45, 45, 45, 45, 100}));
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_EQ(list()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list()->showGrid());
}

// A width asked of one column and the width the header then reports. A pair that differs shows a
// limit at work, and an equal pair shows a width inside the range passing unchanged.
struct WidthCase {
    int column;
    int asked;
    int given;
};

void PrintTo(const WidthCase& c, std::ostream* out)
{
    *out << "column " << c.column << ": " << c.asked << " -> " << c.given;
}

class ColumnWidth : public EditorTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ColumnWidth, StaysWithinItsRange)
{
    // The request goes through the header itself, so its own limits apply before the size is read
    // back.
    list()->horizontalHeader()->resizeSection(GetParam().column, GetParam().asked);

    EXPECT_EQ(list()->horizontalHeader()->sectionSize(GetParam().column), GetParam().given);
}

// Column 1 asked for 30 gives 50 and asked for 120 gives 100, so it stays within 50 to 100. Column
// 6 runs from 50 to 400, and 250 lies between and is kept. Columns 3 and 4 are tried at one end
// each: 10 becomes 20, and 300 becomes 140.
INSTANTIATE_TEST_SUITE_P(Columns, ColumnWidth,
                         ::testing::Values(WidthCase{1, 30, 50},
                                           WidthCase{1, 120, 100}, WidthCase{3, 10, 20}, WidthCase{4, 300, 140},
                                           WidthCase{6, 20, 50}, WidthCase{6, 500, 400}, WidthCase{6, 250, 250}));

// What the number column shows at a width: the number, or the number cut short with "…".
QString shownNumber(QTableView* list, int width, const QString& number)
{
    // The margin counts on both sides and one more pixel goes besides: if the style gives 2, the
    // margin is 3 and a column 40 wide leaves 33 for the text.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->fontMetrics().elidedText(number, Qt::ElideRight, width - 2 * margin - 1);
}

struct NumberWidthCase {
    const char* name;
    int pointSize;
};

void PrintTo(const NumberWidthCase& c, std::ostream* out)
{
    *out << c.name;
}

class NumberColumn : public EditorTest, public ::testing::WithParamInterface<NumberWidthCase> {};

// GOTO and IF targets are row numbers: the column opens with four digits readable and can show six.
TEST_P(NumberColumn, FitsItsNumbersInTheFont)
{
    // The columns are measured when the list is made, in the font it has then: its window's.
    QWidget window;
    QFont font = window.font();
    font.setPointSize(GetParam().pointSize);
    window.setFont(font);
    ScriptEditor inFont(state, host, &window);
    QTableView* view = inFont.findChild<QTableView*>(QStringLiteral("ListView1"));
    QHeaderView* header = view->horizontalHeader();

    // Checked from both sides: four digits must come back uncut and five must not, so a column
    // that opens too wide fails as well as one too narrow.
    const int opened = header->sectionSize(0);
    EXPECT_EQ(shownNumber(view, opened, QStringLiteral("9999")), QStringLiteral("9999"));
    EXPECT_NE(shownNumber(view, opened, QStringLiteral("99999")), QStringLiteral("99999"));
    // Far more than the column may take, so the size read back is its upper limit: six digits fit
    // there and seven are cut.
    header->resizeSection(0, 10000);
    EXPECT_EQ(shownNumber(view, header->sectionSize(0), QStringLiteral("999999")), QStringLiteral("999999"));
    EXPECT_NE(shownNumber(view, header->sectionSize(0), QStringLiteral("9999999")), QStringLiteral("9999999"));
    // The opposite end: at the least width the header allows, a single digit must still be
    // readable.
    header->resizeSection(0, 1);
    EXPECT_EQ(shownNumber(view, header->sectionSize(0), QStringLiteral("9")), QStringLiteral("9"));
}

// Each name becomes part of a test name through PrintTo and PrintedName, so no two cases may share
// one.
INSTANTIATE_TEST_SUITE_P(Fonts, NumberColumn,
                         ::testing::Values(NumberWidthCase{"Small", 7}, NumberWidthCase{"Designed", 8},
                                           NumberWidthCase{"Large", 14}),
                         PrintedName());

TEST_F(EditorTest, TheInterpreterReadsEveryCellAsText)
{
    // Each row brings six cells for the seven columns: the number is not among them but follows
    // from the position, so even the blank second row reads "2".
    editor.setRows({{"SET_DATA", "1", "2", "3", "4", "c"}, {"", "", "", "", "", ""}});
    const ScriptRows& rows = editor.table();

    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.cell(1, Cell::Number), "2");
    EXPECT_EQ(rows.cell(0, Cell::Command), "SET_DATA");
    EXPECT_EQ(rows.cell(0, Cell::Par1), "1");
    EXPECT_EQ(rows.cell(0, Cell::Par4), "4");
    EXPECT_EQ(rows.cell(0, Cell::Comment), "c");
    EXPECT_EQ(rows.cell(1, Cell::Command), "");
}

// The command the interpreter acts on follows the command cell as it is edited: only a whole word counts.
TEST_F(EditorTest, TheInterpreterSeesTheCommandOfTheCellAsItStands)
{
    editor.setRows({{"WAIT", "5", " ", " ", " ", " "}});
    // A reference, so the edits made below through editor.table() are seen here without asking for
    // the table again.
    const ScriptRows& rows = editor.table();
    EXPECT_EQ(rows.command(0), Command::Wait);

    // Case matters: the lower-case word is no command, and the row gives None rather than keeping
    // the earlier Wait.
    editor.table().setCell(0, Cell::Command, QStringLiteral("wait"));
    EXPECT_EQ(rows.command(0), Command::None);
    editor.table().setCell(0, Cell::Command, QStringLiteral("GOTO"));
    EXPECT_EQ(rows.command(0), Command::Goto);
    EXPECT_EQ(rows.cell(0, Cell::Command), QStringLiteral("GOTO"));
}

TEST_F(EditorTest, AFileOfManyRowsReplacesTheTableWholeAndComesBackForSaving)
{
    std::vector<ScriptRow> many;
    for (int i = 0; i < 100000; ++i)
        many.push_back({"WAIT", QString::number(i), kBlankCell, kBlankCell, kBlankCell, ""});
    // Taken before the move below, after which many can no longer serve for the comparison.
    const std::vector<ScriptRow> copy = many;
    // A short script goes in first, so that a row left over from it would show in the count and in
    // the comparison.
    load({"STOP"}, 0);

    editor.setRows(std::move(many));

    EXPECT_EQ(state.rowCount, 100000);
    EXPECT_EQ(editor.rows(), copy);
    EXPECT_EQ(list()->model()->index(99999, 0).data().toString(), "100000");
    // After the replacement the last row is selected: index 99999, whose number column shows
    // 100000.
    EXPECT_EQ(editor.selectedRow(), 99999);
}

TEST(CommandReference, HasItsThirtyEightLinesWithTheRulesBetweenCommands)
{
    const QStringList lines = commandReferenceLines();
    ASSERT_EQ(lines.size(), 38);
    EXPECT_EQ(lines.first(), "SET_DATA - установить данные на шине:");
    EXPECT_EQ(lines[4], "Пар.1 - значение в десятичной форме ");
    EXPECT_EQ(lines.last(), "Пар.1 - количество циклов");
    QList<int> ruleLengths;
    QList<int> ruleLines;
    for (int i = 0; i < lines.size(); ++i) {
        // A line that starts with a dash must consist of dashes alone, so an explanation starting
        // with one would fail here. Line numbers are collected from 1, while lines[4] above is the
        // fifth line.
        if (lines[i].startsWith('-')) {
            EXPECT_EQ(lines[i], QString(lines[i].size(), '-'));
            ruleLines << i + 1;
            ruleLengths << int(lines[i].size());
        }
    }
    EXPECT_EQ(ruleLines, (QList<int>{3, 8, 14, 17, 20, 26, 29, 32, 36}));
    EXPECT_EQ(ruleLengths, (QList<int>{79, 80, 79, 79, 79, 80, 80, 80, 80}));
    // The joined text has no line break after its last line: one there would split into an extra,
    // empty line.
    EXPECT_EQ(commandReferenceText().split('\n'), lines);
}

} // namespace
