/*
 * Checks the table's row storage: text put into a cell comes back unchanged, whether it arrives as
 * a whole row, as a single edit or as bytes from a file. Command words are also recognised as
 * commands, and the tests hold this apart from the text. The remaining tests cover the order of
 * rows after edits and the memory held after many of them.
 */
#include "exec/rowstore.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

namespace {

// Builds a row whose parameters cover a number, a blank, an empty text and a missing cell, so
// comparing whole rows also checks that these survive.
ScriptRow rowOf(const char* command, const char* comment)
{
    return {QString::fromUtf8(command), QStringLiteral("85"), QStringLiteral(" "), QString(), kMissingCell,
            QString::fromUtf8(comment)};
}

struct TextCase {
    const char* name;
    const char* text; // UTF-8
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowStoreTexts : public ::testing::TestWithParam<TextCase> {};

// Whatever is typed comes back as it was, in every cell, command or not.
TEST_P(RowStoreTexts, EveryCellKeepsItsText)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // The same text goes into all six cells, so a command word is also tried where it is plain
    // text, and other text where a command is expected.
    const ScriptRow row{text, text, text, text, text, text};
    RowStore rows({row});
    EXPECT_EQ(rows[0], row);
    EXPECT_EQ(rows.cell(0, Cell::Par3), text);
}

// "stop" and "STOP " differ from the command word only by case or a space, so they must not come
// back as "STOP". The Chinese characters, the emoji and ß have no place in code page 1251, so the
// store cannot keep its text in that code page alone.
INSTANTIATE_TEST_SUITE_P(Texts, RowStoreTexts,
                         ::testing::Values(TextCase{"CommandWord", "SET_DATA"}, TextCase{"WordInOtherCase", "stop"},
                                           TextCase{"WordWithASpace", "STOP "}, TextCase{"Empty", ""},
                                           TextCase{"Blank", " "}, TextCase{"MissingKeyText", "none"},
                                           TextCase{"Cyrillic", "Стоп мониторинг"},
                                           TextCase{"OutsideTheCodePage", "温度 😀 ß"},
                                           TextCase{"Long", "0123456789012345678901234567890123456789"
                                                            "0123456789012345678901234567890123456789"
                                                            "0123456789012345678901234567890123456789"
                                                            "0123456789012345678901234567890123456789"}),
                         PrintedName());

TEST(RowStore, CommandWordsAreKnownWithoutTheirText)
{
    const RowStore rows({rowOf("WAIT", ""), rowOf("wait", ""), rowOf("NEXT", "")});
    EXPECT_EQ(rows.command(0), Command::Wait);
    // Matching is by exact case: "wait" is no command, though its text is kept.
    EXPECT_EQ(rows.command(1), Command::None);
    EXPECT_EQ(rows.command(2), Command::Next);
}

TEST(RowStore, InsertEraseAndEditKeepTheOtherRows)
{
    RowStore rows({rowOf("SET_DATA", "a"), rowOf("WAIT", "b")});
    rows.insert(1, rowOf("GOTO", "между"));
    rows.setCell(0, Cell::Comment, QStringLiteral("изменён"));
    // The insert moved WAIT from index 1 to 2, so this removes WAIT and not the new GOTO.
    rows.erase(2);
    rows.push_back(rowOf("STOP", "c"));
    EXPECT_EQ(rows, (std::vector<ScriptRow>{rowOf("SET_DATA", "изменён"), rowOf("GOTO", "между"), rowOf("STOP", "c")}));
}

// Many edits leave old records behind; they are dropped, and the rows stay as they were last set.
TEST(RowStore, ManyEditsDoNotGrowThePoolWithoutBound)
{
    RowStore rows({rowOf("SET_DATA", "start")});
    const QString longComment(2000, u'x');
    for (int i = 0; i < 5000; ++i)
        rows.setCell(0, Cell::Comment, longComment + QString::number(i));
    EXPECT_EQ(rows.cell(0, Cell::Comment), longComment + QStringLiteral("4999"));
    // The 5000 comments have over 2000 characters each, more than 10 million together. Even at one
    // byte per character, keeping them all would go past this limit of 4 MiB.
    EXPECT_LT(rows.bytesHeld(), size_t(4) << 20);
}

TEST(RowStore, RowsFromAFileReadTheirBytesInTheCodePage)
{
    RowStore rows;
    const QByteArray comment("\xD1\xF2\xEE\xEF"); // "Стоп" in code page 1251
    // An empty view is an empty cell and nullopt a missing one, and the two stay different in the
    // row. The views do not own their bytes, so the array behind the comment has to live through
    // the call.
    rows.appendFromFile({QByteArrayView("STOP"), QByteArrayView("5"), QByteArrayView(), std::nullopt,
                         QByteArrayView("x"), QByteArrayView(comment)});
    EXPECT_EQ(rows[0], (ScriptRow{QStringLiteral("STOP"), QStringLiteral("5"), QString(), kMissingCell,
                                  QStringLiteral("x"), QStringLiteral("Стоп")}));
    EXPECT_EQ(rows.command(0), Command::Stop);
}

} // namespace
