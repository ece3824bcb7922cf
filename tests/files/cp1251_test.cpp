#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

TEST(Cp1251, CyrillicTextGivesItsCodePageBytes)
{
    const QByteArray bytes = platform::toCp1251(QStringLiteral("Стоп мониторинг"));
    EXPECT_EQ(bytes, QByteArray("\xD1\xF2\xEE\xEF \xEC\xEE\xED\xE8\xF2\xEE\xF0\xE8\xED\xE3"));
    EXPECT_EQ(platform::fromCp1251(bytes), QStringLiteral("Стоп мониторинг"));
}

TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = platform::fromCp1251(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(platform::toCp1251(text), all);
}

// The system's own converter is an independent witness for the upper half (0x98 has no character there).
TEST(Cp1251, UpperHalfAgreesWithTheSystemConverter)
{
    iconv_t converter = iconv_open("UTF-16LE", "CP1251");
    ASSERT_NE(converter, iconv_t(-1));
    for (int b = 0x80; b < 0x100; ++b) {
        if (b == 0x98)
            continue;
        char in = char(b);
        char16_t out = 0;
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(&out);
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), size_t(-1)) << b;
        EXPECT_EQ(platform::fromCp1251(QByteArray(1, char(b))).at(0).unicode(), out) << "byte " << b;
    }
    iconv_close(converter);
}

TEST(Cp1251, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    // Greek alpha, a CJK character and one outside the basic plane (a surrogate pair) count once each.
    EXPECT_EQ(platform::toCp1251(QStringLiteral("a\u03B1b\u4E2D") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("№")),
              QByteArray("a?b??\xB9"));
}

} // namespace
