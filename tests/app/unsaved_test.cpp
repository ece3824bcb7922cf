// Nothing lost: the title shows unsaved changes, and New, Open and the end of the program ask first.
#include "tests/app/filesfixture.h"
#include "tests/support/casenames.h"

#include <QFile>
#include <QLineEdit>

// Edits a script through the window's buttons and checks two things: the star in the title, and
// the question asked before the edit would be lost. Answers to message boxes and file dialogs are
// queued before the click that opens them, and what was asked is read back afterwards. commands()
// shows which script the window ended up with. One table of cases covers the kinds of edit,
// another the mix of request, answer and outcome of the save.
class Unsaved : public Files {
protected:
    // A WAIT row before the STOP row: a change the user made.
    void change()
    {
        // ButTrigger enters programming mode first; ButDelay then puts its row above the STOP row.
        click("ButTrigger");
        click("ButDelay");
    }
    QStringList commands() const
    {
        QStringList shown;
        for (const ScriptRow& row : form->GroupBox1->rows())
            shown << row.command;
        return shown;
    }
};

TEST_F(Unsaved, TheTitleShowsChangesSinceNewOpenOrSave)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT"));
    change();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT *"));
    dialogs.answers = {path("lamp test.par")};
    click("ButSave");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - lamp test.par"));
    click("ButDelay");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - lamp test.par *"));

    // The change made just above is unsaved, so New asks. No drops both the star and the file's
    // name from the title.
    boxes.answers = {platform::Answer::No};
    click("ButNew");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT"));
    click("ButDelay");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT *"));

    // Two answers are needed for one click: No for the question, then the file for the Open
    // dialog.
    boxes.answers = {platform::Answer::No};
    dialogs.answers = {path("lamp test.par")};
    click("ButOpen");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - lamp test.par"));
}

enum class Edit { InsertRow, DeleteRow, EnterRow, LoadPicture, ClearPicture };

struct ChangeCase {
    const char* name;
    Edit edit;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class WhatCountsAsAChange : public Unsaved, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(WhatCountsAsAChange, MarksTheTitle)
{
    put(path("two.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=STOP\r\n");
    dialogs.answers = {path("two.par")};
    click("ButOpen");
    // The title must start without a star, or the final check could pass without the edit.
    ASSERT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - two.par"));
    // Gives the row buttons a target: the SET_DATA row, not STOP.
    form->GroupBox1->selectRow(0);
    switch (GetParam().edit) {
    case Edit::InsertRow: click("ButGoto"); break;
    case Edit::DeleteRow: click("ButDelete"); break;
    case Edit::EnterRow:
        form->GroupBox1->Edit1->setText(QStringLiteral("7"));
        click("ButEnter");
        break;
    case Edit::LoadPicture:
        // The test writes no such file, so the star does not depend on a picture that can be
        // loaded.
        dialogs.answers = {path("missing.png")};
        click("ButPicture");
        break;
    case Edit::ClearPicture:
        // The path is put straight into the document, so the star can come just from the click
        // that clears it. With no picture set, the same click changes nothing, as
        // ClearingNoPictureAndSteppingChangeNothing checks.
        form->document().picturePath = path("board.png");
        click("SpeedButton1");
        break;
    }
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - two.par *"));
}

INSTANTIATE_TEST_SUITE_P(Window, WhatCountsAsAChange,
                         ::testing::Values(ChangeCase{"InsertingARow", Edit::InsertRow},
                                           ChangeCase{"DeletingARow", Edit::DeleteRow},
                                           ChangeCase{"EnteringARow", Edit::EnterRow},
                                           ChangeCase{"LoadingAPicture", Edit::LoadPicture},
                                           ChangeCase{"ClearingAPicture", Edit::ClearPicture}),
                         PrintedName());

TEST_F(Unsaved, ClearingNoPictureAndSteppingChangeNothing)
{
    click("ButTrigger");
    click("SpeedButton1");
    click("ButStep");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT"));
    EXPECT_TRUE(boxes.asked.empty());
    // New would ask if anything counted as unsaved, so its silence confirms what the title says.
    click("ButNew");
    EXPECT_TRUE(boxes.asked.empty());
}

enum class Request { New, Open, Close, Exit };
// What becomes of the Save dialog: it does not come, it gets a writable path, it gets an empty
// name, or it gets a path that cannot be written.
enum class SaveGoes { NotAsked, Written, Cancelled, Fails };

struct PromptCase {
    const char* name;
    Request request;
    platform::Answer answer;
    SaveGoes save;
    // Whether the request is carried out; when false, the edited script must still be there.
    bool goesOn;
};

void PrintTo(const PromptCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnsavedPrompt : public Unsaved, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(UnsavedPrompt, SavesGoesOnOrKeepsEverything)
{
    const PromptCase& c = GetParam();
    // A plain file where a folder would have to be, so writing blocker/saved.par fails.
    put(path("blocker"), "not a folder");
    // Its rows, SET_DATA and STOP, differ from New's single STOP and from the edited WAIT and
    // STOP, so commands() tells the three outcomes apart.
    put(path("other.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=STOP\r\n");
    change();
    boxes.answers = {c.answer};
    switch (c.save) {
    case SaveGoes::Written: dialogs.answers = {path("saved.par")}; break;
    case SaveGoes::Cancelled: dialogs.answers = {QString()}; break;
    case SaveGoes::Fails: dialogs.answers = {path("blocker/saved.par")}; break;
    case SaveGoes::NotAsked: break;
    }
    // Queued behind the Save answer, because Save comes first: Yes with a written file leaves
    // saved.par, other.par in the queue, No leaves other.par alone.
    dialogs.answers.push_back(path("other.par")); // the Open dialog, when it comes

    bool wentOn = false;
    switch (c.request) {
    case Request::New:
        click("ButNew");
        wentOn = commands() == QStringList{"STOP"};
        break;
    case Request::Open:
        click("ButOpen");
        wentOn = commands() == QStringList({"SET_DATA", "STOP"});
        break;
    case Request::Close: wentOn = form->close(); break;
    // This has to stay the last case: questions is initialised without braces of its own, and C++
    // forbids a jump to a later label past it.
    case Request::Exit:
        form->Exit1->trigger();
        // Once the user has answered, the window closes without asking again.
        const size_t questions = boxes.asked.size();
        // Both must hold: the window agrees to close, and it does so without a second question.
        wentOn = form->close() && boxes.asked.size() == questions;
        break;
    }

    // At least one, not exactly one, because after a cancelled Exit the close() above may ask
    // again. The assertion also guards the indexing below.
    ASSERT_GE(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, QStringLiteral("Сохранить изменения?"));
    EXPECT_EQ(boxes.asked[0].caption, QStringLiteral("Kelvo LPT"));
    EXPECT_EQ(wentOn, c.goesOn);
    EXPECT_EQ(QFile::exists(path("saved.par")), c.save == SaveGoes::Written);
    // The kind is checked because after No to an Open request the first dialog is the Open dialog,
    // which must not count as a save.
    const bool saveAsked = !dialogs.asked.empty() && dialogs.asked[0].kind == platform::FileDialog::Kind::Save;
    EXPECT_EQ(saveAsked, c.save != SaveGoes::NotAsked);
    if (c.save == SaveGoes::Fails) {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to write to %1").arg(path("blocker/saved.par")));
    }
    if (!c.goesOn) {
        EXPECT_EQ(commands(), QStringList({"WAIT", "STOP"}));
    }
}

// New, Open and Close each go through five outcomes, Exit through three. goesOn is true exactly
// where the file was written or the answer was No.
INSTANTIATE_TEST_SUITE_P(
    Window, UnsavedPrompt,
    ::testing::Values(
        PromptCase{"NewYesSaved", Request::New, platform::Answer::Yes, SaveGoes::Written, true},
        PromptCase{"NewYesSaveCancelled", Request::New, platform::Answer::Yes, SaveGoes::Cancelled, false},
        PromptCase{"NewYesSaveFails", Request::New, platform::Answer::Yes, SaveGoes::Fails, false},
        PromptCase{"NewNo", Request::New, platform::Answer::No, SaveGoes::NotAsked, true},
        PromptCase{"NewCancel", Request::New, platform::Answer::Cancel, SaveGoes::NotAsked, false},
        PromptCase{"OpenYesSaved", Request::Open, platform::Answer::Yes, SaveGoes::Written, true},
        PromptCase{"OpenYesSaveCancelled", Request::Open, platform::Answer::Yes, SaveGoes::Cancelled, false},
        PromptCase{"OpenYesSaveFails", Request::Open, platform::Answer::Yes, SaveGoes::Fails, false},
        PromptCase{"OpenNo", Request::Open, platform::Answer::No, SaveGoes::NotAsked, true},
        PromptCase{"OpenCancel", Request::Open, platform::Answer::Cancel, SaveGoes::NotAsked, false},
        PromptCase{"CloseYesSaved", Request::Close, platform::Answer::Yes, SaveGoes::Written, true},
        PromptCase{"CloseYesSaveCancelled", Request::Close, platform::Answer::Yes, SaveGoes::Cancelled, false},
        PromptCase{"CloseYesSaveFails", Request::Close, platform::Answer::Yes, SaveGoes::Fails, false},
        PromptCase{"CloseNo", Request::Close, platform::Answer::No, SaveGoes::NotAsked, true},
        PromptCase{"CloseCancel", Request::Close, platform::Answer::Cancel, SaveGoes::NotAsked, false},
        PromptCase{"ExitYesSaved", Request::Exit, platform::Answer::Yes, SaveGoes::Written, true},
        PromptCase{"ExitNo", Request::Exit, platform::Answer::No, SaveGoes::NotAsked, true},
        PromptCase{"ExitCancel", Request::Exit, platform::Answer::Cancel, SaveGoes::NotAsked, false}),
    PrintedName());

TEST_F(Unsaved, OpenAsksBeforeItsDialog)
{
    change();
    boxes.answers = {platform::Answer::Cancel};
    click("ButOpen");
    EXPECT_EQ(boxes.asked.size(), 1u);
    // After Cancel no file dialog has come up at all, so the question precedes it.
    EXPECT_TRUE(dialogs.asked.empty());
}
