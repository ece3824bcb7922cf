// The menu "Правка": when its items work, and undo as unsaved work.
#include "tests/app/filesfixture.h"

#include <QClipboard>
#include <QGuiApplication>

class EditMenu : public Files {
protected:
    // The names come in the fixed order of this list, not in the order in which the items were
    // enabled, so the expected lists must keep to it as well.
    QStringList enabledItems()
    {
        QStringList names;
        for (const char* name : {"Undo1", "Redo1", "Cut1", "Copy1", "Paste1", "DeleteRow1"})
            if (action(name)->isEnabled())
                names << QString::fromLatin1(name);
        return names;
    }
};

TEST_F(EditMenu, WorksOnlyInProgrammingModeWithNoRun)
{
    EXPECT_EQ(enabledItems(), QStringList());
    click("ButTrigger");
    // The STOP row is selected: it may be copied, not cut or deleted.
    EXPECT_EQ(enabledItems(), (QStringList{"Copy1", "Paste1"}));
    click("ButDelay");
    // The new row can be undone, but the selection is still on STOP, so cutting and deleting stay
    // off until row 0 is selected.
    EXPECT_EQ(enabledItems(), (QStringList{"Undo1", "Copy1", "Paste1"}));
    form->GroupBox1->selectRow(0);
    EXPECT_EQ(enabledItems(), (QStringList{"Undo1", "Cut1", "Copy1", "Paste1", "DeleteRow1"}));
    click("ButRun");
    EXPECT_EQ(enabledItems(), QStringList());
    click("ButStop");
    // The same items as before the run: running and stopping the script loses neither the
    // selection nor what can be undone.
    EXPECT_EQ(enabledItems(), (QStringList{"Undo1", "Cut1", "Copy1", "Paste1", "DeleteRow1"}));
    click("ButHand");
    EXPECT_EQ(enabledItems(), QStringList());
}

TEST_F(EditMenu, UndoingBackToTheSavedScriptIsNoChange)
{
    click("ButTrigger");
    // This edit comes before the save so that there is a step to undo past it. The star then
    // follows the distance from the saved script: one edit after it, none, one before it, none.
    click("ButDelay");
    dialogs.answers = {path("saved.par")};
    click("ButSave");
    ASSERT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - saved.par"));
    click("ButDelay");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - saved.par *"));
    action("Undo1")->trigger();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - saved.par"));
    // Before the save is a change again.
    action("Undo1")->trigger();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - saved.par *"));
    action("Redo1")->trigger();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - saved.par"));
}

TEST_F(EditMenu, ARowPastedIntoTheWindowIsSavedAsTyped)
{
    click("ButTrigger");
    QGuiApplication::clipboard()->setText(QStringLiteral("[1]\r\nCommand=WAIT\r\nPar1=250\r\n"));
    action("Paste1")->trigger();
    dialogs.answers = {path("pasted.par")};
    click("ButSave");
    // The pasted text has no Par2, which is saved as "none". The row becomes section [1], and the
    // check stops there, leaving the sections after it open.
    EXPECT_TRUE(contentOf(path("pasted.par")).startsWith("[1]\r\nCommand=WAIT\r\nPar1=250\r\nPar2=none\r\n"));
}
