// The help page "Главное окно" describes the window the user has: every menu and item, every status panel.
#include "tests/app/windowfixture.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {

QString windowPage()
{
    QFile page(QStringLiteral(HELP_PAGES "/window.html"));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

} // namespace

TEST_F(WindowTest, HelpNamesEveryMenuAndItem)
{
    const QString page = windowPage();
    ASSERT_FALSE(page.isEmpty());
    for (QAction* menu : form->menuBar()->actions()) {
        const QString name = withoutMarks(menu->text());
        EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>%1</td>").arg(name))) << name.toStdString();
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator())
                EXPECT_TRUE(page.contains(withoutMarks(item->text()))) << withoutMarks(item->text()).toStdString();
    }
}

TEST_F(WindowTest, HelpNamesWhatTheFourthStatusPanelShows)
{
    const QString page = windowPage();
    for (const char* text : {"«Генератор»", "«Мониторинг»"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}
