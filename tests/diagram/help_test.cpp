// The help page on the diagram names every control of the window and every trigger and export choice, and F1
// in the window asks for it.
#include "diagram/exportdialog.h"
#include "diagram/triggerdialog.h"
#include "tests/diagram/diagramfixture.h"
#include "tests/support/files.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalSpy>

namespace {

// Holds the help page's text against the labels the live window and its dialogs carry, so a
// control or choice added without a mention in the page fails here. The page is read from the
// directory given by the HELP_PAGES macro, and a further test checks that F1 in the window emits
// the request for help.
QString helpPage()
{
    return textOf(QStringLiteral(HELP_PAGES "/diagram.html"));
}

void expectNamed(const QString& page, const QString& text)
{
    // remove() changes the string in place, hence the copy. "Экспорт…" is looked up as "Экспорт",
    // and a file pattern such as " (*.vcd)" is cut off.
    EXPECT_TRUE(page.contains(QString(text).remove(u'…').remove(QStringLiteral(" (*.vcd)")).remove(QStringLiteral(" (*.sr)"))
                                  .remove(QStringLiteral(" (*.csv)"))))
        << text.toStdString();
}

TEST_F(DiagramTest, HelpNamesEveryControlAndChoice)
{
    const QString page = helpPage();
    // Stops here on an unreadable page instead of failing once per label.
    ASSERT_FALSE(page.isEmpty());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        expectNamed(page, button->text());
    for (int i = 0; i < window.ZeroBox->count(); ++i)
        expectNamed(page, window.ZeroBox->itemText(i));
    // The dialog is never shown: its box is read straight after construction.
    const diagram::TriggerDialog trigger(&window);
    for (const QComboBox* box : {trigger.ModeBox})
        for (int i = 0; i < box->count(); ++i)
            expectNamed(page, box->itemText(i));
    const diagram::ExportDialog exports(recorder, &window);
    for (const QComboBox* box : {exports.FormatBox})
        for (int i = 0; i < box->count(); ++i)
            expectNamed(page, box->itemText(i));
    for (const char* word : {"фронт", "спад", "перепад", "короче", "длиннее", "маской", "1 нс", "1 мкс", "1 мс"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(word))) << word;
}

TEST_F(DiagramTest, F1AsksForHelp)
{
    // The spy has to be connected before the key is pressed to count the signal.
    QSignalSpy asked(&window, &diagram::DiagramWindow::helpRequested);
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(asked.count(), 1);
}

} // namespace
