// Each language's help file is built beside the executables with every page, and the English help has a page
// for every Russian one, linking the same pages and pictures, with no Russian left in it.
#include "tests/support/casenames.h"
#include "tests/support/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

QString sources(const char* folder)
{
    return QStringLiteral(HELP_SOURCES "/%1").arg(QLatin1String(folder));
}

QStringList helpSources(const char* folder)
{
    return QDir(sources(folder)).entryList({"*.html", "*.hhc", "*.hhk", "*.hhp"}, QDir::Files, QDir::Name);
}

std::string listed(const QStringList& names)
{
    return names.join(u' ').toStdString();
}

// Every file a help source points at, each once and sorted: links, pictures and the entries of the contents
// and the index.
std::string targets(const QString& text)
{
    static const QRegularExpression target(
        QStringLiteral(R"re((?:href|src)="([^"]*)"|<param name="Local" value="([^"]*)")re"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : target.globalMatch(text))
        found.insert(match.captured(1) + match.captured(2));
    QStringList sorted = found.values();
    sorted.sort();
    return listed(sorted);
}

struct HelpFileCase {
    const char* name;
    const char* file;   // beside the executables
    const char* folder; // its sources
};

void PrintTo(const HelpFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class HelpFileOfEachLanguage : public ::testing::TestWithParam<HelpFileCase> {};

TEST_P(HelpFileOfEachLanguage, IsACompiledHelpFileWithEveryPage)
{
    const QByteArray help = contentOf(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(GetParam().file));
    EXPECT_TRUE(help.startsWith("ITSF")) << GetParam().file;
    const QStringList pages = QDir(sources(GetParam().folder)).entryList({"*.html"}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages)
        EXPECT_TRUE(help.contains(('/' + page).toUtf8())) << GetParam().file << " lacks " << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpFileOfEachLanguage,
                         ::testing::Values(HelpFileCase{"Russian", "help.chm", "help"},
                                           HelpFileCase{"English", "help_en.chm", "help_en"}),
                         PrintedName());

TEST(EnglishHelp, HasEveryRussianSourceAndNoOther)
{
    EXPECT_EQ(listed(helpSources("help_en")), listed(helpSources("help")));
}

TEST(EnglishHelp, EachSourcePointsWhereItsRussianTwinPoints)
{
    for (const QString& name : helpSources("help")) {
        EXPECT_EQ(targets(textOf(sources("help_en") + u'/' + name)), targets(textOf(sources("help") + u'/' + name)))
            << name.toStdString();
    }
}

const QRegularExpression& cyrillic()
{
    static const QRegularExpression letters(QStringLiteral("[\\x{0400}-\\x{04FF}]+"));
    return letters;
}

// Command words, options, keys, variables and paths are the same in every language.
TEST(EnglishHelp, QuotesEveryCodeTextOfItsRussianTwin)
{
    static const QRegularExpression code(QStringLiteral("<code>(.*?)</code>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const QString& name : QDir(sources("help")).entryList({"*.html"}, QDir::Files)) {
        const QString english = textOf(sources("help_en") + u'/' + name);
        for (const QRegularExpressionMatch& quoted : code.globalMatch(textOf(sources("help") + u'/' + name))) {
            if (!quoted.captured(1).contains(cyrillic())) {
                EXPECT_TRUE(english.contains(quoted.captured())) << name.toStdString() << ": "
                                                                 << quoted.captured().toStdString();
            }
        }
    }
}

TEST(EnglishHelp, HasNoCyrillicLetter)
{
    for (const QString& name : helpSources("help_en")) {
        const QRegularExpressionMatch found = cyrillic().match(textOf(sources("help_en") + u'/' + name));
        EXPECT_FALSE(found.hasMatch()) << name.toStdString() << ": " << found.captured().toStdString();
    }
}

} // namespace
