// Saves you can trust: the title names the script's file, the save dialog starts with the file just opened,
// and a file another program changed is not written over without asking.
#include "tests/app/filesfixture.h"

#include <QFileInfo>

namespace {

const QByteArray kTwoRows = "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=STOP\r\n";
const QString kChangedQuestion = QStringLiteral("Файл изменён другой программой. Перезаписать?");

} // namespace

class SaveSafety : public Files {
protected:
    void openTwoRows()
    {
        put(path("two.par"), kTwoRows);
        dialogs.answers = {path("two.par")};
        click("ButOpen");
        dialogs.asked.clear();
    }
    // Another program writes the file: other bytes, and a time the file system tells apart.
    void changeOnDisk(const QByteArray& bytes)
    {
        put(path("two.par"), bytes);
        QFile file(path("two.par"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(file).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    }
};

TEST_F(SaveSafety, TheTitleNamesTheFileWheneverTheScriptHasOne)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT"));
    openTwoRows();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - two.par"));
    click("ButDelay");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - two.par *"));
    dialogs.answers = {path("other.par")};
    click("ButSave");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - other.par"));
    click("ButNew");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT"));
}

TEST_F(SaveSafety, AfterAnOpenTheSaveDialogStartsWithTheOpenedFile)
{
    openTwoRows();
    dialogs.answers = {path("two.par")};
    click("ButSave");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].fileName, path("two.par"));
    // The open dialog keeps its own last choice.
    dialogs.answers = {QString()};
    click("ButOpen");
    EXPECT_EQ(dialogs.asked[1].fileName, path("two.par"));
}

TEST_F(SaveSafety, AFileChangedOnDiskIsWrittenOverOnlyWhenTheUserSaysSo)
{
    openTwoRows();
    click("ButDelay");
    const QByteArray theirs = "[1]\r\nCommand=WAIT\r\nPar1=5\r\n";
    changeOnDisk(theirs);

    boxes.answers = {platform::Answer::No};
    dialogs.answers = {path("two.par")};
    click("ButSave");
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, kChangedQuestion);
    EXPECT_EQ(contentOf(path("two.par")), theirs);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - two.par *"));

    boxes.answers = {platform::Answer::Yes};
    dialogs.answers = {path("two.par")};
    click("ButSave");
    EXPECT_TRUE(contentOf(path("two.par")).startsWith("[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n"));
    EXPECT_TRUE(contentOf(path("two.par")).contains("[2]\r\nCommand=WAIT\r\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT - two.par"));
    // Its own save is no change by another program.
    dialogs.answers = {path("two.par")};
    click("ButSave");
    EXPECT_EQ(boxes.asked.size(), 2u);
}

TEST_F(SaveSafety, NoQuestionForAnUnchangedFileAnotherFileOrAVanishedOne)
{
    openTwoRows();
    dialogs.answers = {path("two.par"), path("elsewhere.par")};
    click("ButSave");
    put(path("two.par"), "[1]\r\nCommand=STOP\r\n");
    click("ButSave");
    QFile::remove(path("elsewhere.par"));
    dialogs.answers = {path("elsewhere.par")};
    click("ButSave");
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(contentOf(path("elsewhere.par")).startsWith("[1]\r\nCommand=SET_DATA"));
}
