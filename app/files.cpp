// Script files and the circuit picture.
#include "app/lpt.h"
#include "app/statustexts.h"

#include "files/picture.h"
#include "files/scriptfile.h"
#include "platform/filedialogs.h"
#include "platform/messageboxes.h"
#include "platform/ui/application.h"
#include "script/scripteditor.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

void setStatusForFile(const std::array<QLabel*, 3>& panels, const QString& path)
{
    panels[0]->setText(kProgrammingModeText);
    panels[1]->setText(kStoppedText);
    panels[2]->setText(path);
}

// The wait cursor for as long as a picture loads, whatever happens.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void TMainForm::ButOpenClick()
{
    platform::FileDialog dialog{platform::FileDialog::Kind::Open, QStringLiteral("Lpt-files (*.par)|*.par"),
                                QStringLiteral("lpt"), openDialogName_};
    if (!platform::fileDialogs().execute(dialog))
        return;
    openDialogName_ = dialog.fileName;
    setStatusForFile(StatusBar1, dialog.fileName);
    enterProgrammingMode();

    files::OpenedScript script = files::readScriptFile(dialog.fileName);
    state.loadedSectionCount = script.loadedSectionCount;
    // A picture that fails to show is reported, and every row of the file still reaches the table.
    if (const auto picture = script.pictureToShow())
        platform::guarded([&] { showPicture(*picture); });
    GroupBox1->setRows(std::move(script.rows));
    if (state.rowCount > 0)
        GroupBox1->selectLastRow();
}

void TMainForm::ButSaveClick()
{
    platform::FileDialog dialog{platform::FileDialog::Kind::Save, QStringLiteral("Lpt - Files (*.par)|*.par"),
                                QStringLiteral("par"), saveDialogName_};
    if (!platform::fileDialogs().execute(dialog))
        return;
    saveDialogName_ = dialog.fileName;
    setStatusForFile(StatusBar1, dialog.fileName);
    files::writeScriptFile(dialog.fileName, GroupBox1->table(), picturePath, state.loadedSectionCount);
}

void TMainForm::loadPicture(const QString& path)
{
    Image1->clear();
    Image1->resize(0, 0);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    {
        WaitCursor wait;
        try {
            const QImage picture = files::loadPictureFile(path);
            if (!picture.isNull()) {
                Image1->setPixmap(QPixmap::fromImage(picture));
                Image1->resize(picture.size());
            }
        } catch (const platform::EInvalidGraphic& error) {
            platform::messageBoxes().show(error.message(), QStringLiteral("Ошибка"), platform::MessageIcon::Error);
        }
    }
    Image1->repaint();
}

void TMainForm::showPicture(const QString& path)
{
    picturePath = path;
    loadPicture(path);
}

void TMainForm::ButPictureClick()
{
    platform::FileDialog dialog{platform::FileDialog::Kind::Open,
                                QStringLiteral("Graphics files (*.bmp,*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.gif;*.png"),
                                QString(), picturePath};
    if (platform::fileDialogs().execute(dialog))
        showPicture(dialog.fileName);
}

void TMainForm::SpeedButton1Click()
{
    picturePath.clear();
    Image1->clear();
    Image1->resize(0, 0);
}
