// Script files and the circuit picture, through the window's buttons and dialogs.
#include "files/diskfile.h"
#include "tests/app/windowfixture.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class Files : public WindowTest {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
    AnsweringFileDialogs dialogs;
};

TEST_F(Files, SavingTheInitialScriptWritesOneRowAndTheImageSection)
{
    dialogs.answers = {path("first")};
    click("ButSave");
    EXPECT_EQ(bytesOf(path("first.par")),
              QByteArray("[1]\r\nCommand=STOP\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n"
                         "[Image]\r\nLoadFile=\r\n"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].filter, QStringLiteral("Lpt - Files (*.par)|*.par"));
    EXPECT_EQ(statusText(2), path("first.par"));
    EXPECT_EQ(statusText(0), QStringLiteral("Режим: Программирование"));
}

TEST_F(Files, OpeningSwitchesToProgrammingModeAndSelectsTheLastRow)
{
    writeBytes(path("two.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[Image]\r\nLoadFile=\r\n[2]\r\nCommand=STOP\r\n");
    dialogs.answers = {path("two")};
    click("ButOpen");
    EXPECT_EQ(dialogs.asked[0].defaultExt, QStringLiteral("lpt"));
    EXPECT_EQ(statusText(2), path("two.lpt"));
    // two.lpt does not exist: programming mode with an empty table, nothing selected, no message.
    EXPECT_TRUE(form->ButTrigger->isChecked());
    EXPECT_EQ(form->GroupBox1->selectedRow(), -1);
    EXPECT_EQ(form->state.rowCount, 0);
    EXPECT_TRUE(boxes.shown.empty());

    dialogs.answers = {path("two.par")};
    click("ButOpen");
    EXPECT_TRUE(form->ButTrigger->isChecked());
    EXPECT_EQ(form->state.rowCount, 2);
    EXPECT_EQ(form->state.loadedSectionCount, 3);
    EXPECT_EQ(form->GroupBox1->selectedRow(), 1);
    EXPECT_EQ(form->GroupBox1->rows()[0].par2, QStringLiteral("none"));
    EXPECT_EQ(statusText(2), path("two.par"));
    EXPECT_TRUE(form->ButStep->isEnabled());
}

TEST_F(Files, AFailedSaveIsReportedAndTheOldFileStays)
{
    writeBytes(path("blocker"), "not a folder");
    dialogs.answers = {path("blocker/script.par")};
    click("ButSave");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to write to %1").arg(path("blocker/script.par")));
    EXPECT_EQ(bytesOf(path("blocker")), QByteArray("not a folder"));
}

TEST_F(Files, APictureNamedInTheScriptIsShownAndSavedAgain)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path("plan.PNG"), "PNG"));
    writeBytes(path("with picture.par"),
               "[1]\r\nCommand=STOP\r\n[Image]\r\nLoadFile=" + path("plan.PNG").toUtf8() + "\r\n");
    dialogs.answers = {path("with picture.par"), path("again.par")};
    click("ButOpen");
    EXPECT_EQ(form->picturePath, path("plan.PNG"));
    EXPECT_EQ(form->Image1->pixmap().size(), QSize(30, 20));
    click("ButSave");
    EXPECT_TRUE(bytesOf(path("again.par")).endsWith("LoadFile=" + path("plan.PNG").toUtf8() + "\r\n"));
}

TEST_F(Files, AnInvalidPictureGivesTheMessageAndRemembersItsPath)
{
    writeBytes(path("notes.bmp"), "just some text");
    dialogs.answers = {path("notes.bmp")};
    click("ButPicture");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Некорректный формат файла с картинкой."));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(form->Image1->pixmap().isNull());
    EXPECT_EQ(form->picturePath, path("notes.bmp"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Files, AMissingPictureIsReportedWithItsPath)
{
    dialogs.answers = {path("gone.png")};
    click("ButPicture");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cannot open file %1").arg(path("gone.png")));
    EXPECT_EQ(form->picturePath, path("gone.png"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Files, ClearingForgetsThePictureAndCancellingKeepsIt)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path("board.bmp"), "BMP"));
    dialogs.answers = {path("board.bmp"), QString()};
    click("ButPicture");
    click("ButPicture"); // cancelled
    EXPECT_EQ(form->picturePath, path("board.bmp"));
    EXPECT_EQ(dialogs.asked[1].fileName, path("board.bmp"));
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    click("SpeedButton1");
    EXPECT_TRUE(form->picturePath.isEmpty());
    EXPECT_TRUE(form->Image1->pixmap().isNull());
}

// A pipe, or a file far larger than any script: refused at once, and the table keeps its rows.
TEST_F(Files, AScriptThatCannotBeReadLeavesTheTableAsItWas)
{
    const QString pipe = path("pipe.par");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = path("huge.par");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(files::kMaxScriptFileBytes + 1)); // sparse: no room taken on the disk
    }
    writeBytes(path("two.par"), "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=STOP\r\n");
    dialogs.answers = {path("two.par"), pipe, huge};
    click("ButOpen");
    const std::vector<ScriptRow> rows = form->GroupBox1->rows();

    click("ButOpen");
    click("ButOpen");

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cannot open file %1").arg(pipe));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Cannot open file %1").arg(huge));
    EXPECT_EQ(form->GroupBox1->rows(), rows);
    EXPECT_EQ(form->state.rowCount, 2);
}
