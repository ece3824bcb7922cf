// Which language the window speaks, from the user's UI languages and KELVO_LPT_LANG.
#include "platform/ui/language.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using platform::Language;

// Checks how the window's language is chosen and how its texts are put in place. A table of cases
// feeds an override and a list of UI languages to languageFor and compares the Language it
// returns. Two plain tests then cover the warning about an unknown override and the lookup of a
// text after installLanguage.
struct LanguageCase {
    const char* override;
    QStringList uiLanguages;
    Language expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, FollowsTheFirstUiLanguageUnlessOverridden)
{
    EXPECT_EQ(platform::languageFor(QString::fromLatin1(GetParam().override), GetParam().uiLanguages),
              GetParam().expected);
}

// With an empty override, a list that starts with ru-RU, holds just C or is empty gives Russian.
// The last two rows pit the override against the list, once in each direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(LanguageCase{"", {"ru-RU", "ru-Cyrl-RU", "ru"}, Language::Russian},
                      LanguageCase{"", {"C"}, Language::Russian}, LanguageCase{"", {}, Language::Russian},
                      LanguageCase{"", {"de-DE", "de"}, Language::English},
                      LanguageCase{"", {"en-US", "en"}, Language::English},
                      // LANGUAGE=de:ru puts German first: the first entry decides.
                      LanguageCase{"", {"de", "ru"}, Language::English},
                      LanguageCase{"en", {"ru-RU"}, Language::English},
                      LanguageCase{"ru", {"de-DE"}, Language::Russian}));

// gtest registers the parameterised suite as Cases/LanguageChoice, so this plain suite can share
// the name.
TEST(LanguageChoice, AnOverrideOtherThanRuOrEnIsNamedAndTheLocaleDecides)
{
    QString warning;
    EXPECT_EQ(platform::languageFor(QStringLiteral("de"), {QStringLiteral("en-GB")}, &warning), Language::English);
    EXPECT_EQ(warning, QStringLiteral("KELVO_LPT_LANG=de is neither ru nor en; the language follows the locale"));
}

TEST(LanguageChoice, EnglishTextsAreEmbeddedAndRussianNeedsNone)
{
    platform::installLanguage(*QCoreApplication::instance(), Language::English);
    EXPECT_EQ(platform::installedLanguage(), Language::English);
    EXPECT_EQ(QCoreApplication::translate("WindowTexts", "Отправить данные"), QStringLiteral("Send data"));
    // The source texts are Russian, so the lookup must now return its own key; an English
    // translator left installed would still answer "Send data".
    platform::installLanguage(*QCoreApplication::instance(), Language::Russian);
    EXPECT_EQ(QCoreApplication::translate("WindowTexts", "Отправить данные"), QStringLiteral("Отправить данные"));
}

} // namespace
