// The status bar: panels tall enough for their font, a long path shortened in its middle, and what runs.
#include "tests/app/windowfixture.h"

#include "app/statuspanel.h"

#include <QDir>
#include <QStatusBar>
#include <QTemporaryDir>

// Drives the shown main window through its buttons and reads the labels of its status bar. Panel 2
// carries the file's path or a short text and is read through its own class, because the text it
// holds and the text it paints can differ. Panel 3 lists the running activities and is compared
// after each click. SetUp shows the form after the base has built it, so the geometry checks see
// laid-out panels.
class StatusBar : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show();
    }
};

TEST_F(StatusBar, PanelsFitTheirFontBelowTheBaseline)
{
    // A null QRect has right() at -1, so the first panel passes even at left 0.
    QRect before;
    for (QLabel* panel : form->StatusBar1) {
        // Side by side, none over another.
        EXPECT_GE(panel->geometry().left(), before.right()) << panel->objectName().toStdString();
        before = panel->geometry();
        const QFontMetrics metrics = panel->fontMetrics();
        // Underlines and underscores may hang lower than the descent, so the larger reach counts:
        // with descent 4, underline position 3 and line width 2 the room needed is 5.
        const int below = std::max(metrics.descent(), metrics.underlinePos() + metrics.lineWidth());
        EXPECT_GE(panel->contentsRect().height(), metrics.ascent() + below) << panel->objectName().toStdString();
        EXPECT_TRUE(form->statusBar()->rect().contains(panel->geometry())) << panel->objectName().toStdString();
    }
}

TEST_F(StatusBar, ALongPathShowsItsEndsAndItsTooltipHasItWhole)
{
    QTemporaryDir folder;
    const QString deep = folder.filePath(QStringLiteral("a_very_long_folder_name_that_the_status_panel_shortens"));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString file = deep + QStringLiteral("/lamp_script.par");
    AnsweringFileDialogs dialogs;
    dialogs.answers = {file};
    click("ButSave");

    auto* panel = qobject_cast<MiddleElidedPanel*>(form->StatusBar1[2]);
    ASSERT_NE(panel, nullptr);
    // The label keeps the whole path; just the painted text is shortened.
    EXPECT_EQ(panel->text(), file);
    EXPECT_EQ(panel->toolTip(), file);
    const QString shown = panel->shownText();
    EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
    // Four leading characters and the complete file name must survive, so the ellipsis has to fall
    // between them.
    EXPECT_TRUE(shown.startsWith(file.left(4))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("lamp_script.par"))) << shown.toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
}

TEST_F(StatusBar, AShortTextShowsWhole)
{
    auto* panel = qobject_cast<MiddleElidedPanel*>(form->StatusBar1[2]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shownText(), QStringLiteral("Создать"));
}

// What runs on its own, whatever the buttons show.
TEST_F(StatusBar, TheFourthPanelShowsWhatRuns)
{
    QLabel* activity = form->StatusBar1[3];
    EXPECT_EQ(activity->text(), QString());
    click("SpeedGen");
    EXPECT_EQ(activity->text(), QStringLiteral("Генератор"));
    click("SpeedMonitoring"); // releases SpeedGen, the generator goes on
    ASSERT_FALSE(form->SpeedGen->isChecked());
    EXPECT_EQ(activity->text(), QStringLiteral("Генератор, Мониторинг"));
    click("SpeedMonitoring");
    EXPECT_EQ(activity->text(), QStringLiteral("Генератор"));
    click("ButTrigger");
    EXPECT_EQ(activity->text(), QString());

    // The 16 is the status image with BUSY alone high. Raw 0x00 gives it: bit 7 is inverted to
    // 0x80, and shifted right by three that is 0x10.
    form->GroupBox1->setRows({{QStringLiteral("MONITOR"), QStringLiteral("Result"), QStringLiteral("50"),
                               QStringLiteral("16"), QStringLiteral("STOP"), QStringLiteral(" ")},
                              {QStringLiteral("STOP"), kBlankCell, kBlankCell, kBlankCell, kBlankCell, kBlankCell}});
    form->GroupBox1->selectRow(0);
    click("ButStep");
    // Back in manual mode the monitor begun by Step runs on with its button up, so the panel's
    // text cannot come from the button.
    click("ButHand");
    EXPECT_FALSE(form->SpeedMonitoring->isChecked());
    EXPECT_EQ(activity->text(), QStringLiteral("Мониторинг"));
    port->rawStatus = 0x00; // BUSY high: the monitor matches and ends
    clock.advance(50);
    EXPECT_EQ(activity->text(), QString());
}
