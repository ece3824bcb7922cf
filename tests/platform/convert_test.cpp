#include "platform/convert.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ConvertCase {
    const char* text;
    std::optional<int32_t> value;
};

void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class StrToIntCases : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(StrToIntCases, ConvertsOrRefuses)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(platform::tryStrToInt(text), GetParam().value);
    EXPECT_EQ(platform::StrToIntDef(text, -77), GetParam().value.value_or(-77));
    if (GetParam().value)
        EXPECT_EQ(platform::StrToInt(text), *GetParam().value);
    else
        EXPECT_THROW(platform::StrToInt(text), platform::EConvertError);
}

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

TEST(StrToInt, ErrorCarriesThePlatformMessage)
{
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
        EXPECT_EQ(error.message(), QStringLiteral("' ' is not a valid integer value"));
    }
}

} // namespace
