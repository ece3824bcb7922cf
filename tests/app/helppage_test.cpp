// The help pages describe the window the user has: every menu and item, every status panel, what Open refuses,
// what guards unsaved work.
#include "tests/app/windowfixture.h"
#include "tests/support/files.h"
#include "tests/support/widgettexts.h"

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace {

QString helpPage(const char* name)
{
    return textOf(QStringLiteral(HELP_PAGES "/%1").arg(QLatin1String(name)));
}

QString englishHelpPage(const char* name)
{
    return textOf(QStringLiteral(HELP_PAGES "/../help_en/%1").arg(QLatin1String(name)));
}

// Each button row of the page's tables (the button's icon, then its name) names the button as its tooltip does.
void expectEveryButtonNamedByItsTooltip(const QString& page, const char* pageName, TMainForm& window)
{
    static const QRegularExpression buttonRow(QStringLiteral("icons/(\\w+)\\.png\"[^>]*></td><td>([^<]+)</td>"));
    int rows = 0;
    for (const QRegularExpressionMatch& row : buttonRow.globalMatch(page)) {
        const auto* button = window.findChild<QWidget*>(row.captured(1));
        if (!button)
            continue; // a menu item's icon
        ++rows;
        EXPECT_EQ(row.captured(2), button->toolTip()) << pageName << ": " << row.captured(1).toStdString();
    }
    EXPECT_GT(rows, 0) << pageName;
}

// Each menu of the window has its row in the page's menu table, and each of its items is named.
void expectEveryMenuAndItemNamed(const QString& page, TMainForm& window)
{
    for (QAction* menu : window.menuBar()->actions()) {
        const QString name = withoutMarks(menu->text());
        EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>%1</td>").arg(name))) << name.toStdString();
        for (QAction* item : menu->menu()->actions()) {
            if (!item->isSeparator()) {
                EXPECT_TRUE(page.contains(withoutMarks(item->text()))) << withoutMarks(item->text()).toStdString();
            }
        }
    }
}

} // namespace

TEST_F(WindowTest, HelpNamesEveryMenuAndItem)
{
    const QString page = helpPage("window.html");
    ASSERT_FALSE(page.isEmpty());
    expectEveryMenuAndItemNamed(page, *form);
}

TEST_F(WindowTest, HelpNamesWhatTheFourthStatusPanelShows)
{
    const QString page = helpPage("window.html");
    for (const char* text : {"«Генератор»", "«Мониторинг»"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}

TEST_F(WindowTest, HelpNamesWhatThePortPanelShows)
{
    const QString page = helpPage("window.html");
    EXPECT_TRUE(page.contains(QStringLiteral("«%1»").arg(form->StatusBar1[4]->text())));
    EXPECT_TRUE(page.contains(QStringLiteral("«Порт: parport0 (0x378)»")));
    EXPECT_TRUE(page.contains(QStringLiteral("«— предупреждение драйвера»")));
}

// The window refuses a missing file and one without sections, with one of these reasons.
TEST_F(WindowTest, HelpOnOpeningGivesTheReasonsARefusedFileShows)
{
    const QString page = helpPage("fileformat.html");
    ASSERT_FALSE(page.isEmpty());
    for (const char* reason : {"«файл не найден»", "«в файле нет ни одного раздела»"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(reason))) << reason;
}

TEST_F(WindowTest, HelpOnFilesNamesTheUnsavedWorkQuestion)
{
    EXPECT_TRUE(helpPage("fileformat.html").contains(QStringLiteral("«Сохранить изменения?»")));
}

// The English help names the window's parts as the English window shows them.
TEST_F(WindowTest, EnglishHelpNamesEveryMenuItemAndPanelAsTheEnglishWindowShowsThem)
{
    const ScopedLanguage english(platform::Language::English);
    form = makeWindow(noProcesses);
    const QString page = englishHelpPage("window.html");
    ASSERT_FALSE(page.isEmpty());
    expectEveryMenuAndItemNamed(page, *form);
    for (int panel : {0, 1, 2, 4})
        EXPECT_TRUE(page.contains(QStringLiteral("“%1”").arg(form->StatusBar1[panel]->text())))
            << form->StatusBar1[panel]->text().toStdString();
}

// A mix-up of two buttons' names (reading the inputs once and polling them) is caught in either language.
TEST_F(WindowTest, HelpNamesEachButtonAsItsTooltipDoesInBothLanguages)
{
    for (const char* page : {"window.html", "manual.html", "programming.html"})
        expectEveryButtonNamedByItsTooltip(helpPage(page), page, *form);
    const ScopedLanguage english(platform::Language::English);
    form = makeWindow(noProcesses);
    for (const char* page : {"window.html", "manual.html", "programming.html"})
        expectEveryButtonNamedByItsTooltip(englishHelpPage(page), page, *form);
}
