/*
 * Checks how the text of a script cell is turned into a byte, a full signed number, a number with
 * a fallback, or a trimmed word. The byte cases share one table, in which an empty optional stands
 * for an expected conversion error. The strict conversions throw on text that is no number, and
 * the fallback one returns 1 instead.
 */
#include "exec/conversions.h"
#include "fixture.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

struct ByteCase {
    QString text;
    std::optional<uint8_t> byte; // nothing: a conversion error
};

void PrintTo(const ByteCase& c, std::ostream* out)
{
    PrintTo(c.text, out);
}

class CellByte : public testing::TestWithParam<ByteCase> {};

TEST_P(CellByte, ReadsTheLowEightBitsOrFails)
{
    const ByteCase& c = GetParam();
    if (c.byte)
        EXPECT_EQ(cellByte(c.text), *c.byte);
    else
        EXPECT_THROW(cellByte(c.text), platform::EConvertError);
}

// Test names may hold only letters, digits and underscores and must be unique. The index in front
// keeps them so even for the empty text or for texts that become alike once replaced: "-1" as the
// second entry gives "2__1".
std::string caseName(const testing::TestParamInfo<ByteCase>& info)
{
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char c : info.param.text.toStdString())
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return std::to_string(info.index) + "_" + name;
}

// Leading spaces are accepted and trailing ones are not. The number must fit 32 signed bits before
// its low byte is taken: -2147483648 is 0x80000000 and gives 0, while 2147483648 is an error.
INSTANTIATE_TEST_SUITE_P(Cells, CellByte,
                         testing::Values(ByteCase{"85", 85}, ByteCase{"256", 0}, ByteCase{"-1", 255},
                                         ByteCase{"511", 255}, ByteCase{"$FF", 255}, ByteCase{"0xff", 255},
                                         ByteCase{"x1f", 31}, ByteCase{" 12", 12}, ByteCase{"+7", 7},
                                         ByteCase{"-2147483648", 0}, ByteCase{"2147483647", 255},
                                         ByteCase{"12 ", {}}, ByteCase{" ", {}}, ByteCase{"", {}},
                                         ByteCase{"abc", {}}, ByteCase{"1e3", {}}, ByteCase{"2147483648", {}},
                                         ByteCase{"-2147483649", {}}),
                         caseName);

TEST(CellNumber, KeepsTheFullSignedRange)
{
    EXPECT_EQ(cellNumber("2147483647"), 2147483647);
    EXPECT_EQ(cellNumber("-2147483648"), INT32_MIN);
    EXPECT_EQ(cellNumber("$7FFFFFFF"), 2147483647);
}

TEST(CellNumber, ErrorCarriesThePlatformText)
{
    try {
        cellNumber("12 ");
        // Reached only if nothing was thrown; without it the test would pass in that case.
        FAIL() << "no conversion error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12 ' is not a valid integer value"));
    }
}

TEST(CellNumberOr1, FallsBackToOneOnlyWhenThereIsNoNumber)
{
    EXPECT_EQ(cellNumberOr1("3"), 3);
    EXPECT_EQ(cellNumberOr1("0"), 0);
    EXPECT_EQ(cellNumberOr1("-5"), -5);
    EXPECT_EQ(cellNumberOr1("abc"), 1);
    EXPECT_EQ(cellNumberOr1(" "), 1);
    EXPECT_EQ(cellNumberOr1(""), 1);
}

TEST(CellTrimmed, DropsEveryControlCharacterAndSpaceAtBothEnds)
{
    EXPECT_EQ(cellTrimmed(QStringLiteral(" \t stop \r\n")), QStringLiteral("stop"));
    // Codes 1 and 31 lie near the two ends of the control range.
    EXPECT_EQ(cellTrimmed(QString(QChar(1)) + "!=" + QChar(31)), QStringLiteral("!="));
    EXPECT_EQ(cellTrimmed(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(cellTrimmed(QStringLiteral("   ")), QString());
    EXPECT_EQ(cellTrimmed(QString()), QString());
    // Characters above code 32 stay, the no-break space included.
    EXPECT_EQ(cellTrimmed(QString(QChar(0xA0)) + "=").size(), 2);
}

} // namespace
