// What the window keeps from one action to the next: Step's state across the modes, the name a Save dialog
// starts with, and the shortened path inside the file panel at every width.
#include "tests/app/filesfixture.h"
#include "tests/support/casenames.h"

#include "app/statuspanel.h"

#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QStatusBar>

#include <vector>

namespace {

// Into programming mode and back to manual, by the tool buttons or by the menu.
struct ModeRoundTrip {
    const char* name;
    bool byMenu;
};

void PrintTo(const ModeRoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class StepAcrossModes : public WindowTest, public ::testing::WithParamInterface<ModeRoundTrip> {
protected:
    void enter(const char* button, const char* menuItem)
    {
        if (GetParam().byMenu)
            action(menuItem)->trigger();
        else
            click(button);
    }
};

TEST_P(StepAcrossModes, ManualModeDisablesWhatProgrammingModeEnabled)
{
    enter("ButTrigger", "Program1");
    ASSERT_TRUE(form->ButStep->isEnabled());
    ASSERT_TRUE(form->Step1->isEnabled());

    enter("ButHand", "Hand1");

    EXPECT_FALSE(form->ButStep->isEnabled());
    EXPECT_FALSE(form->Step1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Switches, StepAcrossModes,
                         ::testing::Values(ModeRoundTrip{"toolButtons", false}, ModeRoundTrip{"menu", true}),
                         PrintedName());

namespace {

// One file dialog: the button that opens it, the name typed (empty: cancelled) and the name it must start with,
// both in the scratch folder (empty: no name).
struct DialogRound {
    const char* button;
    const char* answer;
    const char* startsWith;
};

struct DialogSequence {
    const char* name;
    std::vector<DialogRound> rounds;
};

void PrintTo(const DialogSequence& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class DialogStartName : public Files, public ::testing::WithParamInterface<DialogSequence> {
protected:
    QString inFolder(const char* name) const { return *name ? path(name) : QString(); }
};

TEST_P(DialogStartName, IsTheNameLastChosenInThatDialog)
{
    for (const DialogRound& round : GetParam().rounds) {
        dialogs.answers = {inFolder(round.answer)};
        click(round.button);
        ASSERT_FALSE(dialogs.asked.empty());
        EXPECT_EQ(dialogs.asked.back().fileName, inFolder(round.startsWith))
            << round.button << " answered " << round.answer;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DialogStartName,
    ::testing::Values(DialogSequence{"secondSave", {{"ButSave", "a.par", ""}, {"ButSave", "b.par", "a.par"},
                                                    {"ButSave", "", "b.par"}}},
                      DialogSequence{"afterACancelledSave", {{"ButSave", "a.par", ""}, {"ButSave", "", "a.par"},
                                                             {"ButSave", "", "a.par"}}},
                      // The dialog adds the extension: the next one starts at the file that was written.
                      DialogSequence{"typedWithoutExtension", {{"ButSave", "c", ""}, {"ButSave", "", "c.par"}}},
                      // The open dialog keeps a name of its own.
                      DialogSequence{"notSharedWithOpen",
                                     {{"ButSave", "a.par", ""}, {"ButSave", "b.par", "a.par"}, {"ButOpen", "a.par", ""},
                                      {"ButSave", "", "a.par"}, {"ButOpen", "", "a.par"}}}),
    PrintedName());

// The file panel at many widths of the window: wherever the shortened path's last letter falls, the whole
// shortened path is painted, inside the panel's frame and clear of it by a pixel at least.
class ElidedPath : public Files {
protected:
    // Where two pictures of the same size differ: the letters one has and the other has not.
    static QRect difference(const QImage& a, const QImage& b)
    {
        QRect letters;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    letters |= QRect(x, y, 1, 1);
        return letters;
    }

    static QRect paintedLetters(MiddleElidedPanel* panel)
    {
        const QImage withText = panel->grab().toImage();
        const QString text = panel->text();
        panel->setText({});
        const QImage withoutText = panel->grab().toImage();
        panel->setText(text);
        return difference(withText, withoutText);
    }

    // How wide the letters of text are when nothing cuts them off, in the panel's font and colours.
    static int unclippedWidth(MiddleElidedPanel* panel, const QString& text)
    {
        const QFontMetrics metrics = panel->fontMetrics();
        QImage blank(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(),
                     QImage::Format_ARGB32);
        blank.fill(panel->palette().color(panel->backgroundRole()));
        QImage written = blank;
        QPainter painter(&written);
        painter.setFont(panel->font());
        painter.setPen(panel->palette().color(panel->foregroundRole()));
        painter.drawText(metrics.height(), metrics.height() + metrics.ascent() / 2, text);
        painter.end();
        return difference(written, blank).width();
    }
};

TEST_F(ElidedPath, StaysInsideItsPanelAtEveryWidth)
{
    const QString deep = path("a_folder_name_long_enough_that_the_file_panel_has_to_shorten_it_at_every_width");
    ASSERT_TRUE(QDir().mkpath(deep));
    dialogs.answers = {deep + QStringLiteral("/lamp_script.par")};
    click("ButSave");
    form->show();
    auto* panel = qobject_cast<MiddleElidedPanel*>(form->StatusBar1[2]);
    ASSERT_NE(panel, nullptr);

    const int startWidth = form->width();
    for (int wider = 0; wider < 40; ++wider) {
        form->resize(startWidth + wider, form->height());
        form->statusBar()->layout()->activate();
        ASSERT_TRUE(panel->shownText().contains(u'…')) << panel->width();

        const QRect letters = paintedLetters(panel);
        const QRect inside = panel->contentsRect().adjusted(1, 0, -1, 0);
        ASSERT_FALSE(letters.isEmpty()) << panel->width();
        // Cut off at the panel's end, a letter loses several pixels; a faint edge pixel may round away.
        EXPECT_GE(letters.width(), unclippedWidth(panel, panel->shownText()) - 1) << panel->width() << " wide";
        EXPECT_TRUE(inside.contains(letters)) << "panel " << panel->width() << " wide, contents from "
                                              << panel->contentsRect().left() << " to " << panel->contentsRect().right()
                                              << ", letters from " << letters.left() << " to " << letters.right();
    }
}
