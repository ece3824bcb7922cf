// The dialogs as they open from the window: where they sit, and which box has the focus.
#include "tests/app/windowfixture.h"
#include "tests/support/casenames.h"

#include "app/about.h"
#include "panel/control.h"
#include "panel/gen.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "panel/status.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QScreen>

namespace {

struct DialogCase {
    const char* name;
    QDialog* (*dialog)(TMainForm&);
    const char* firstBox;  // has the focus on every show
    std::optional<QPoint> designedPlace; // from the main window's top-left corner; none: centred on it
};

void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.name;
}

QString selectedText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->selectedText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        return spin->findChild<QLineEdit*>()->selectedText();
    return {};
}

QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        return spin->text();
    return {};
}

} // namespace

class Dialogs : public WindowTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->state.ifActionGoto = 1; // the IF dialog's target box is then open
        form->move(40, 30);
        form->show();
    }
    QDialog* dialog() { return GetParam().dialog(*form); }
    // The box that has the focus in the dialog, the one typing reaches.
    QWidget* focused()
    {
        QWidget* box = dialog()->focusWidget();
        // A spin box's text belongs to its inner line.
        if (box && qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            box = box->parentWidget();
        return box;
    }
};

class DialogPlace : public Dialogs {};

TEST_P(DialogPlace, OpenWhereDesignedFromTheMainWindow)
{
    dialog()->show();
    const QRect window = form->frameGeometry();
    if (GetParam().designedPlace)
        EXPECT_EQ(dialog()->pos(), window.topLeft() + *GetParam().designedPlace);
    else
        EXPECT_LE((dialog()->frameGeometry().center() - window.center()).manhattanLength(), 2);
    dialog()->hide();
}

TEST_P(Dialogs, FocusTheFirstBoxWithItsTextSelectedOnEveryShow)
{
    dialog()->show();
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QString::fromLatin1(GetParam().firstBox));
    // The user moves on to the last control of the tab order, then closes the dialog.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    ASSERT_NE(focused()->objectName(), QString::fromLatin1(GetParam().firstBox));
    dialog()->hide();

    dialog()->show();
    EXPECT_EQ(focused()->objectName(), QString::fromLatin1(GetParam().firstBox));
    EXPECT_EQ(selectedText(focused()), textOf(focused()));
    dialog()->hide();
}

// The nine settings dialogs; the About box has no box to focus but is placed the same way.
const DialogCase kSettingsDialogs[] = {
    DialogCase{"FormStatus", [](TMainForm& f) -> QDialog* { return f.FormStatus; }, "Edit1", QPoint(287, 184)},
    DialogCase{"FormGenConf", [](TMainForm& f) -> QDialog* { return f.FormGenConf; }, "Edit1", QPoint(279, 180)},
    DialogCase{"FormSetControl", [](TMainForm& f) -> QDialog* { return f.FormSetControl; }, "CheckBox1", std::nullopt},
    DialogCase{"FormDelay", [](TMainForm& f) -> QDialog* { return f.FormDelay; }, "Edit1", std::nullopt},
    DialogCase{"FormGoto", [](TMainForm& f) -> QDialog* { return f.FormGoto; }, "Edit1", std::nullopt},
    DialogCase{"FormOnlySetData", [](TMainForm& f) -> QDialog* { return f.FormOnlySetData; }, "Edit1", std::nullopt},
    DialogCase{"FormSetData", [](TMainForm& f) -> QDialog* { return f.FormSetData; }, "Edit1", QPoint(270, 142)},
    DialogCase{"FormCompare", [](TMainForm& f) -> QDialog* { return f.FormCompare; }, "Edit1", std::nullopt},
    DialogCase{"FormLoop", [](TMainForm& f) -> QDialog* { return f.FormLoop; }, "CSpinEdit2", QPoint(257, 180)}
};

INSTANTIATE_TEST_SUITE_P(Settings, Dialogs, ::testing::ValuesIn(kSettingsDialogs), PrintedName());
INSTANTIATE_TEST_SUITE_P(About, DialogPlace,
                         ::testing::Values(DialogCase{"FormAbout", [](TMainForm& f) -> QDialog* { return f.FormAbout; },
                                                      nullptr, std::nullopt}),
                         PrintedName());
INSTANTIATE_TEST_SUITE_P(Settings, DialogPlace, ::testing::ValuesIn(kSettingsDialogs), PrintedName());

// Typing replaces the value, whichever box was clicked the last time.
TEST_F(WindowTest, TypingInAReopenedDialogReplacesTheFirstValue)
{
    form->show();
    TFormGenConf* dialog = form->FormGenConf;
    dialog->show();
    QTest::mouseClick(dialog->Edit2, Qt::LeftButton);
    dialog->reject();

    dialog->show();
    QTest::keyClicks(dialog->focusWidget(), QStringLiteral("126"));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(form->state.genHighMs, 126);
    EXPECT_EQ(form->state.genLowMs, 250);
}

TEST_F(WindowTest, ADialogStaysOnTheMainWindowsScreen)
{
    const QRect screen = form->screen()->availableGeometry();
    form->move(screen.right() - 200, screen.bottom() - 100);
    form->show();
    form->FormStatus->show();
    EXPECT_TRUE(screen.contains(form->FormStatus->frameGeometry())) << form->FormStatus->pos().x();
    form->FormStatus->hide();
}
