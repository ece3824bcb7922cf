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
    if (!settleUnsavedWork())
        return;
    platform::FileDialog dialog{platform::FileDialog::Kind::Open, QStringLiteral("Lpt-files (*.par)|*.par"),
                                QStringLiteral("lpt"), openDialogName_};
    if (!platform::fileDialogs().execute(dialog))
        return;
    openDialogName_ = dialog.fileName;
    openScript(dialog.fileName);
}

void TMainForm::openScript(const QString& path)
{
    // Read and checked before anything changes: a file that is no script leaves the window as it was.
    files::OpenedScript script = files::openScriptFile(path);
    setStatusText(2, path);
    enterProgrammingMode();

    state.loadedSectionCount = script.loadedSectionCount;
    // A picture that fails to show is reported, and every row of the file still reaches the table.
    if (const auto picture = script.pictureToShow())
        platform::guarded([&] { showPicture(*picture); });
    GroupBox1->setRows(std::move(script.rows));
    if (state.rowCount > 0)
        GroupBox1->selectLastRow();
    startUnchanged(path);
}

void TMainForm::ButSaveClick()
{
    saveScript();
}

bool TMainForm::saveScript()
{
    platform::FileDialog dialog{platform::FileDialog::Kind::Save, QStringLiteral("Lpt - Files (*.par)|*.par"),
                                QStringLiteral("par"), saveDialogName_};
    if (!platform::fileDialogs().execute(dialog))
        return false;
    saveDialogName_ = dialog.fileName;
    setStatusText(0, kProgrammingModeText);
    setStatusText(1, kStoppedText);
    files::writeScriptFile(dialog.fileName, GroupBox1->table(), picturePath, state.loadedSectionCount);
    // Only a file that was written is named: after a failure panel 2 still shows the last good one.
    setStatusText(2, dialog.fileName);
    startUnchanged(dialog.fileName);
    return true;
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
    if (!platform::fileDialogs().execute(dialog))
        return;
    // The script stores the path, so it changed even when the picture turns out unreadable.
    markChanged();
    showPicture(dialog.fileName);
}

void TMainForm::SpeedButton1Click()
{
    if (!picturePath.isEmpty())
        markChanged();
    picturePath.clear();
    Image1->clear();
    Image1->resize(0, 0);
}
