// Script files and the circuit picture, through the window's buttons and dialogs.
#include "tests/app/filesfixture.h"
#include "tests/support/casenames.h"

#include "app/commandline.h"
#include "files/diskfile.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>

TEST_F(Files, SavingTheInitialScriptWritesOneRowAndTheImageSection)
{
    // The chosen name has no extension. The script is written to first.par, and the status bar
    // shows that name too.
    dialogs.answers = {path("first")};
    click("ButSave");
    // Unused columns are written as a single space after the equals sign, while a picture that was
    // never chosen leaves LoadFile empty.
    EXPECT_EQ(contentOf(path("first.par")),
              QByteArray("[1]\r\nCommand=STOP\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n"
                         "[Image]\r\nLoadFile=\r\n"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].filter, QStringLiteral("Lpt - Files (*.par)|*.par"));
    EXPECT_EQ(statusText(2), path("first.par"));
    // ButTrigger was not clicked in this test: saving itself took the window from manual to
    // programming mode.
    EXPECT_EQ(statusText(0), QStringLiteral("Режим: Программирование"));
}

TEST_F(Files, OpeningSwitchesToProgrammingModeAndSelectsTheLastRow)
{
    // The picture section stands between the two rows on purpose. It must not become a row or end
    // the reading, so three sections are counted but only two rows.
    put(path("two.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[Image]\r\nLoadFile=\r\n[2]\r\nCommand=STOP\r\n");
    dialogs.answers = {path("two.par")};
    click("ButOpen");
    EXPECT_EQ(dialogs.asked[0].defaultExt, QStringLiteral("lpt"));
    EXPECT_EQ(dialogs.asked[0].filter, QStringLiteral("Lpt-files (*.par)|*.par"));
    EXPECT_TRUE(form->ButTrigger->isChecked());
    EXPECT_EQ(form->state.rowCount, 2);
    EXPECT_EQ(form->state.loadedSectionCount, 3);
    EXPECT_EQ(form->GroupBox1->selectedRow(), 1);
    // The file gives no Par2 for this row, and a missing key is read as "none", unlike the single
    // space of an unused column in a new script.
    EXPECT_EQ(form->GroupBox1->rows()[0].par2, QStringLiteral("none"));
    EXPECT_EQ(statusText(2), path("two.par"));
    EXPECT_TRUE(form->ButStep->isEnabled());
    EXPECT_TRUE(boxes.shown.empty());
}

// A repeated row section opens with a message naming it, in the order of the file, and no row is made up.
TEST_F(Files, ARepeatedSectionOpensWithAMessageNamingIt)
{
    put(path("twice.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[1]\r\nCommand=WAIT\r\nPar1=5\r\n[2]\r\nCommand=STOP\r\n");
    dialogs.answers = {path("twice.par")};
    click("ButOpen");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(path("twice.par")));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("раздел [1]")));
    // Both sections named [1] are kept, with [2] after them, which makes three rows. The second
    // [1] is row 1, so WAIT stands between SET_DATA and STOP.
    EXPECT_EQ(form->state.rowCount, 3);
    EXPECT_EQ(form->GroupBox1->rows()[1].command, QStringLiteral("WAIT"));
}

TEST_F(Files, AFileWithOnlyThePictureSectionOpensEmpty)
{
    // One section is enough for a file to count as a script, even when it holds no row. The table
    // is then empty and the selection is -1.
    put(path("picture only.par"), "[Image]\r\nLoadFile=\r\n");
    dialogs.answers = {path("picture only.par")};
    click("ButOpen");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(form->ButTrigger->isChecked());
    EXPECT_EQ(form->state.rowCount, 0);
    EXPECT_EQ(form->state.loadedSectionCount, 1);
    EXPECT_EQ(form->GroupBox1->selectedRow(), -1);
    EXPECT_EQ(statusText(2), path("picture only.par"));
}

struct RefusedFile {
    const char* name;
    const char* file; // created with the bytes below unless null
    const char* bytes;
    // The end of the message, after the path and the colon. It is compared in full, so a change of
    // wording in the program has to be repeated in the cases below.
    const char* why;
};

// GoogleTest finds this overload through the argument's type and prints the case by its name
// instead of dumping its bytes.
void PrintTo(const RefusedFile& c, std::ostream* out)
{
    *out << c.name;
}

class OpeningRefuses : public Files, public ::testing::WithParamInterface<RefusedFile> {};

// The unsaved script, the mode, the status bar and the picture all stay; the message names the file.
TEST_P(OpeningRefuses, AFileThatIsNoScript)
{
    // First gives the window everything a careless open could destroy: a picture, an unsaved row
    // and a mode. Manual mode is chosen last because a successful open switches to programming
    // mode, so even a half-done open would show.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path("board.png"), "PNG"));
    dialogs.answers = {path("board.png")};
    click("ButPicture");
    click("ButTrigger");
    click("ButDelay");
    click("ButHand");
    const std::vector<ScriptRow> before = form->GroupBox1->rows();
    const QString chosen = path(GetParam().file);
    // A null pointer leaves the file uncreated, which is the Missing case; an empty string still
    // creates a file of zero bytes.
    if (GetParam().bytes)
        put(chosen, QByteArray(GetParam().bytes));

    dialogs.answers = {chosen};
    click("ButOpen");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("Не удалось открыть скрипт %1: %2").arg(chosen, QString::fromUtf8(GetParam().why)));
    EXPECT_EQ(boxes.shown[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(form->GroupBox1->rows(), before);
    // The initial STOP row and the one added by ButDelay.
    EXPECT_EQ(form->state.rowCount, 2);
    EXPECT_TRUE(form->ButHand->isChecked());
    EXPECT_EQ(statusText(0), QStringLiteral("Режим: Ручной"));
    EXPECT_EQ(statusText(2), QStringLiteral("Создать"));
    EXPECT_EQ(form->document().picturePath, path("board.png"));
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT *"));
}

// The last three cases fail for the same reason by different routes. PlainText has a valid key
// line but no section above it, and Garbage has an equals sign among bytes that form no section
// header.
INSTANTIATE_TEST_SUITE_P(
    Window, OpeningRefuses,
    ::testing::Values(RefusedFile{"Missing", "gone.par", nullptr, "файл не найден."},
                      RefusedFile{"Empty", "empty.par", "", "в файле нет ни одного раздела."},
                      RefusedFile{"PlainText", "notes.par", "Command=STOP\r\nsome notes\r\n",
                                  "в файле нет ни одного раздела."},
                      RefusedFile{"Garbage", "noise.par", "\x89PNG\r\n\x1a\n\x01\x02=\xff",
                                  "в файле нет ни одного раздела."}),
    PrintedName());

TEST_F(Files, TheCommandLineOpensAsOpenDoes)
{
    put(path("two.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=STOP\r\n");
    // The relative name is resolved while the test's folder is the current one. The old folder is
    // restored before the ASSERT, so that a failure cannot leave later tests in a folder that is
    // about to be deleted.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const CommandLine commandLine = readCommandLine({QStringLiteral("kelvo-lpt"), QStringLiteral("two.par")});
    QDir::setCurrent(started);
    ASSERT_TRUE(commandLine.valid);
    // The current folder has already been changed back, so this holds only if readCommandLine()
    // stored a full path.
    EXPECT_EQ(commandLine.script, path("two.par"));

    form->openScript(commandLine.script);
    EXPECT_TRUE(form->ButTrigger->isChecked());
    EXPECT_EQ(form->state.rowCount, 2);
    EXPECT_EQ(form->GroupBox1->selectedRow(), 1);
    EXPECT_EQ(statusText(2), path("two.par"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - two.par"));
    EXPECT_TRUE(dialogs.asked.empty());

    // openScript() reports a failure by throwing, and guarded() turns that into the message box.
    // The script opened before keeps its two rows.
    platform::guarded([&] { form->openScript(path("gone.par")); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Не удалось открыть скрипт %1: файл не найден.").arg(path("gone.par")));
    EXPECT_EQ(form->state.rowCount, 2);
}

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    bool valid;
    QString script;
};

void PrintTo(const CommandLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandLineArguments : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineArguments, AreOneOptionalScript)
{
    const CommandLine read = readCommandLine(GetParam().arguments);
    EXPECT_EQ(read.valid, GetParam().valid);
    // Checked for invalid arguments too: with two scripts, neither is taken and the path stays
    // empty.
    EXPECT_EQ(read.script, GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(
    Start, CommandLineArguments,
    ::testing::Values(CommandLineCase{"None", {"kelvo-lpt"}, true, {}},
                      CommandLineCase{"AFullPath", {"kelvo-lpt", "/srv/my scripts/a.par"}, true, "/srv/my scripts/a.par"},
                      CommandLineCase{"ARelativePath", {"kelvo-lpt", "a.par"}, true, QDir::current().filePath("a.par")},
                      CommandLineCase{"TwoScripts", {"kelvo-lpt", "a.par", "b.par"}, false, {}}),
    PrintedName());

TEST_F(Files, AFailedSaveIsReportedAndTheOldFileStays)
{
    // A plain file stands where the path needs a folder, so the save fails whatever rights the
    // user running the test has.
    put(path("blocker"), "not a folder");
    dialogs.answers = {path("blocker/script.par")};
    click("ButSave");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to write to %1").arg(path("blocker/script.par")));
    EXPECT_EQ(contentOf(path("blocker")), QByteArray("not a folder"));
    EXPECT_EQ(statusText(2), QStringLiteral("Создать"));
}

TEST_F(Files, AFailedSaveLeavesThePanelOnTheLastGoodFile)
{
    put(path("blocker"), "not a folder");
    // The answers are used up in order, one for each dialog: the first save succeeds and the
    // second fails. The row added between them is still unsaved afterwards, hence the star behind
    // the name of the good file.
    dialogs.answers = {path("good.par"), path("blocker/script.par")};
    click("ButSave");
    click("ButTrigger");
    click("ButDelay");
    click("ButSave");
    EXPECT_EQ(statusText(2), path("good.par"));
    EXPECT_EQ(form->StatusBar1[2]->toolTip(), path("good.par"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - good.par *"));
}

TEST_F(Files, APictureNamedInTheScriptIsShownAndSavedAgain)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The upper-case extension is deliberate: the picture must load with it, and the path must be
    // saved again with its case unchanged.
    ASSERT_TRUE(picture.save(path("plan.PNG"), "PNG"));
    put(path("with picture.par"),
               "[1]\r\nCommand=STOP\r\n[Image]\r\nLoadFile=" + path("plan.PNG").toUtf8() + "\r\n");
    dialogs.answers = {path("with picture.par"), path("again.par")};
    click("ButOpen");
    EXPECT_EQ(form->document().picturePath, path("plan.PNG"));
    EXPECT_EQ(form->Image1->pixmap().size(), QSize(30, 20));
    click("ButSave");
    EXPECT_TRUE(contentOf(path("again.par")).endsWith("LoadFile=" + path("plan.PNG").toUtf8() + "\r\n"));
}

TEST_F(Files, AnInvalidPictureGivesTheMessageAndRemembersItsPath)
{
    put(path("notes.bmp"), "just some text");
    dialogs.answers = {path("notes.bmp")};
    click("ButPicture");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Некорректный формат файла с картинкой."));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(form->Image1->pixmap().isNull());
    // The path is kept although no picture could be shown, so a failed load is not the same as
    // clearing.
    EXPECT_EQ(form->document().picturePath, path("notes.bmp"));
    // An override cursor applies to the whole application until it is restored, so the failing
    // path must not leave one behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Files, AMissingPictureIsReportedWithItsPath)
{
    dialogs.answers = {path("gone.png")};
    click("ButPicture");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cannot open file %1").arg(path("gone.png")));
    EXPECT_EQ(form->document().picturePath, path("gone.png"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Files, ClearingForgetsThePictureAndCancellingKeepsIt)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path("board.bmp"), "BMP"));
    // An empty answer stands for a cancelled dialog.
    dialogs.answers = {path("board.bmp"), QString()};
    click("ButPicture");
    click("ButPicture"); // cancelled
    EXPECT_EQ(form->document().picturePath, path("board.bmp"));
    // The second dialog was offered the current picture as its file name.
    EXPECT_EQ(dialogs.asked[1].fileName, path("board.bmp"));
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    click("SpeedButton1");
    EXPECT_TRUE(form->document().picturePath.isEmpty());
    EXPECT_TRUE(form->Image1->pixmap().isNull());
}

// A pipe, or a file far larger than any script: refused at once, and the table keeps its rows.
TEST_F(Files, AScriptThatCannotBeReadLeavesTheTableAsItWas)
{
    const QString pipe = path("pipe.par");
    // Nobody writes to this pipe, so opening it for reading in the ordinary blocking way would
    // hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = path("huge.par");
    // One byte over the limit, the smallest size that has to be refused.
    putSparse(huge, files::kMaxScriptFileBytes + 1);
    put(path("two.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=STOP\r\n");
    dialogs.answers = {path("two.par"), pipe, huge};
    click("ButOpen");
    // Taken after the first click has opened two.par; the next two clicks get the pipe and then
    // the oversized file, and neither may change these rows.
    const std::vector<ScriptRow> rows = form->GroupBox1->rows();

    click("ButOpen");
    click("ButOpen");

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cannot open file %1").arg(pipe));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Cannot open file %1").arg(huge));
    EXPECT_EQ(form->GroupBox1->rows(), rows);
    EXPECT_EQ(form->state.rowCount, 2);
}
