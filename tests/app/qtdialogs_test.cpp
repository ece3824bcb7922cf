// The real Qt boxes and file dialogs: Russian texts, the unsaved-work question, and file types by name.
#include "tests/app/windowfixture.h"

#include "platform/ui/nameonlyicons.h"
#include "platform/ui/qtdialogs.h"
#include "tests/support/files.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Runs `answer` on the next modal dialog of type Dialog once its loop runs.
template <typename Dialog>
void answerNextDialog(std::function<void(Dialog*)> answer)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(5);
}

} // namespace

TEST(QtTexts, QtsOwnButtonsSpeakRussian)
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
}

TEST(QtTexts, TheUnsavedWorkQuestionHasDaNetOtmena)
{
    platform::QtMessageBoxes boxes;
    QStringList buttons;
    QString text;
    answerNextDialog<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(boxes.ask(QStringLiteral("Сохранить изменения?"), QStringLiteral("Kelvo LPT")), platform::Answer::No);
    EXPECT_EQ(text, QStringLiteral("Сохранить изменения?"));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Да", "Нет", "Отмена"}));
}

TEST(QtTexts, EscapeAnswersCancel)
{
    platform::QtMessageBoxes boxes;
    answerNextDialog<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(boxes.ask(QStringLiteral("Сохранить изменения?"), QStringLiteral("Kelvo LPT")), platform::Answer::Cancel);
}

// A file's type comes from its name: its content is never read.
TEST(NameOnlyIcons, TypeFilesByTheirNameAlone)
{
    QTemporaryDir folder;
    const QString unnamed = folder.filePath(QStringLiteral("capture"));
    const QString misnamed = folder.filePath(QStringLiteral("notes.png"));
    put(unnamed, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    put(misnamed, "plain words\n");
    const platform::NameOnlyIconProvider icons;
    const QMimeDatabase mimes;
    EXPECT_EQ(icons.type(QFileInfo(misnamed)), mimes.mimeTypeForName(QStringLiteral("image/png")).comment());
    EXPECT_NE(icons.type(QFileInfo(unnamed)), mimes.mimeTypeForName(QStringLiteral("image/png")).comment());
    EXPECT_EQ(icons.type(QFileInfo(folder.path())), QStringLiteral("Папка"));
    EXPECT_FALSE(icons.icon(QFileInfo(unnamed)).isNull());
}

// A save aimed into /proc fails; the save dialog then opens in /proc, lists it with every file's type, and
// closes again: nothing reads /proc/kmsg, which would block the program for good.
TEST_F(WindowTest, TheSaveDialogReopensInProcAfterAFailedSaveThereAndAnswers)
{
    platform::QtFileDialogs realDialogs;
    platform::setFileDialogs(&realDialogs);
    form->show();

    answerNextDialog<QFileDialog>([](QFileDialog* dialog) {
        dialog->selectFile(QStringLiteral("/proc/demo.par"));
        static_cast<QDialog*>(dialog)->accept();
    });
    click("ButSave");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to write to /proc/demo.par"));

    QString folder;
    bool namesOnly = false;
    answerNextDialog<QFileDialog>([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        namesOnly = dynamic_cast<platform::NameOnlyIconProvider*>(dialog->iconProvider()) != nullptr;
        auto* files = dialog->findChild<QFileSystemModel*>();
        const QModelIndex kmsg = files->index(QStringLiteral("/proc/kmsg"));
        if (files->rowCount(kmsg.parent()) == 0)
            QSignalSpy(files, &QFileSystemModel::directoryLoaded).wait(10000);
        // What the list shows for the file: its type and its icon.
        files->type(files->index(QStringLiteral("/proc/kmsg")));
        files->data(files->index(QStringLiteral("/proc/kmsg")), Qt::DecorationRole);
        dialog->reject();
    });
    click("ButSave");
    platform::setFileDialogs(nullptr);
    EXPECT_EQ(folder, QStringLiteral("/proc"));
    EXPECT_TRUE(namesOnly);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(statusText(2), QStringLiteral("Создать"));
}

// The driver's reason and fix sit under the message, which keeps its own text.
TEST(QtTexts, ADetailedBoxKeepsItsTextAndShowsTheDetails)
{
    platform::QtMessageBoxes boxes;
    QString text;
    QString details;
    answerNextDialog<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        details = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
    boxes.showDetailed(QStringLiteral("Cannot load input32.dll. This program will be terminated."),
                       QStringLiteral("/tmp/f is not a regular file\nfix: set KELVO_LPT_SIM_FILE to another path"),
                       QStringLiteral("Kelvo LPT"), platform::MessageIcon::None);
    EXPECT_EQ(text, QStringLiteral("Cannot load input32.dll. This program will be terminated."));
    EXPECT_EQ(details, QStringLiteral("/tmp/f is not a regular file\nfix: set KELVO_LPT_SIM_FILE to another path"));
}
