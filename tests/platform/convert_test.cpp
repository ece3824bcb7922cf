/*
 * Checks how text becomes a 32-bit integer, and how the three conversion functions agree. One
 * table runs every text through the optional, the defaulting and the throwing form, so a text
 * accepted by one must be accepted by the others with the same value. A second table passes texts
 * that end inside a longer buffer, to show that parsing stops at the given length. The last tests
 * look at the message the throwing form carries.
 */
#include "platform/convert.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// An empty optional means that the text must be refused; 0 would be an ordinary result.
struct ConvertCase {
    const char* text;
    std::optional<int32_t> value;
};

// The quotes make blanks and the empty text visible in the test output.
void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class StrToIntCases : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(StrToIntCases, ConvertsOrRefuses)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(platform::tryStrToInt(text), GetParam().value);
    // -77 appears nowhere in the table, so getting it back can only mean that the default was
    // used.
    EXPECT_EQ(platform::StrToIntDef(text, -77), GetParam().value.value_or(-77));
    // Tests whether a value is expected at all, not whether it is nonzero.
    if (GetParam().value)
        EXPECT_EQ(platform::StrToInt(text), *GetParam().value);
    else
        EXPECT_THROW(platform::StrToInt(text), platform::EConvertError);
}

// A leading blank is accepted but a trailing one is not. Hexadecimal may start with "$", "0x" or
// "x", a sign goes before the prefix ("-$10" is -16), and a prefix without digits is refused. Both
// int32 limits convert, while one step beyond either is refused. The last text is a digit outside
// ASCII and is refused too.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntCases,
                         ::testing::Values(ConvertCase{"256", 256}, ConvertCase{"-1", -1}, ConvertCase{"$FF", 255},
                                           ConvertCase{"0xff", 255}, ConvertCase{"x1A", 26}, ConvertCase{" 12", 12},
                                           ConvertCase{"12 ", std::nullopt}, ConvertCase{" ", std::nullopt},
                                           ConvertCase{"", std::nullopt}, ConvertCase{"abc", std::nullopt},
                                           ConvertCase{"+7", 7}, ConvertCase{"2147483647", 2147483647},
                                           ConvertCase{"2147483648", std::nullopt},
                                           ConvertCase{"-2147483648", INT32_MIN},
                                           ConvertCase{"-2147483649", std::nullopt}, ConvertCase{"$", std::nullopt},
                                           ConvertCase{"0x", std::nullopt}, ConvertCase{"-$10", -16},
                                           ConvertCase{"1.5", std::nullopt}, ConvertCase{"٣", std::nullopt}));

// A text that is the start of a longer buffer (a cell's text shares its row's storage, say): what lies past the
// text's end is not read, not even to look for the "x" of "0x" after a lone "0".
struct ViewCase {
    // The whole zero-terminated buffer; size, counted in UTF-16 units, says how much of it belongs
    // to the text.
    const char16_t* buffer;
    qsizetype size;
    std::optional<int32_t> value;
};

void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << '"' << QString::fromRawData(reinterpret_cast<const QChar*>(c.buffer), c.size).toStdString() << "\" of \""
        << QString::fromUtf16(c.buffer).toStdString() << '"';
}

class StrToIntOfAView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(StrToIntOfAView, ReadsNothingPastTheTextsEnd)
{
    const ViewCase c = GetParam();
    // fromRawData does not copy, so the rest of the buffer really lies behind the text in memory;
    // an ordinary QString of the same characters would hide a read past the end. The buffers are
    // string literals and therefore outlive the text.
    const QString text = QString::fromRawData(reinterpret_cast<const QChar*>(c.buffer), c.size);
    EXPECT_EQ(platform::tryStrToInt(text), c.value);
}

// " 0x1" cut to two units is " 0" and gives 0, and "12" cut to one gives 1. "$" and "-" lose their
// digits and are refused, as is a text of length 0.
INSTANTIATE_TEST_SUITE_P(Views, StrToIntOfAView,
                         ::testing::Values(ViewCase{u"0x7F", 1, 0}, ViewCase{u"0X7F", 1, 0}, ViewCase{u" 0x1", 2, 0},
                                           ViewCase{u"-0x1", 2, 0}, ViewCase{u"12", 1, 1},
                                           ViewCase{u"$1F", 1, std::nullopt}, ViewCase{u"-5", 1, std::nullopt},
                                           ViewCase{u"7", 0, std::nullopt}));

TEST(StrToInt, ErrorCarriesThePlatformMessage)
{
    // Caught by hand because EXPECT_THROW checks just the type, while here the message matters.
    try {
        platform::StrToInt(QStringLiteral("abc"));
        FAIL() << "no error";
    } catch (const platform::EConvertError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("'abc' is not a valid integer value"));
        EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
    }
}

TEST(StrToInt, ErrorQuotesTheTextAsItStands)
{
    try {
        platform::StrToInt(QStringLiteral(" "));
        FAIL() << "no error";
    } catch (const platform::EConvertError& error) {
        // The blank appears between the quotes unchanged: the message shows the text as passed in,
        // not trimmed.
        EXPECT_EQ(error.message(), QStringLiteral("' ' is not a valid integer value"));
    }
}

} // namespace
