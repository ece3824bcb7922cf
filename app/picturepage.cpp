// The circuit picture beside the script: loaded, shown, chosen and cleared.
#include "app/scriptdocument.h"
#include "app/windowtexts.h"

#include "app/controls.h"
#include "files/picture.h"
#include "platform/filedialogs.h"
#include "platform/messageboxes.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The wait cursor for as long as a picture loads, whatever happens.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is why the
    // class cannot be copied: a copy would restore a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Empties the label and scrolls back to the top left before loading, so a failed load leaves no
// trace of the previous picture.
void ScriptDocument::loadPicture(const QString& path)
{
    controls_.Image1->clear();
    controls_.Image1->resize(0, 0);
    controls_.ScrollBox1->horizontalScrollBar()->setValue(0);
    controls_.ScrollBox1->verticalScrollBar()->setValue(0);
    {
        // The inner block ends the wait cursor before the final repaint.
        WaitCursor wait;
        try {
            const QImage picture = files::loadPictureFile(path);
            // A null image leaves the label empty without a message; only EInvalidGraphic is
            // reported to the user.
            if (!picture.isNull()) {
                controls_.Image1->setPixmap(QPixmap::fromImage(picture));
                controls_.Image1->resize(picture.size());
            }
        } catch (const platform::EInvalidGraphic& error) {
            platform::messageBoxes().show(error.message(), WindowTexts::tr("Ошибка"), platform::MessageIcon::Error);
        }
    }
    controls_.Image1->repaint();
}

// The path is kept even if the picture cannot be loaded. This does not mark the script changed, so
// a caller acting on a user's choice does that itself, as choosePicture() does.
void ScriptDocument::showPicture(const QString& path)
{
    picturePath = path;
    loadPicture(path);
}

void ScriptDocument::choosePicture()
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

void ScriptDocument::clearPicture()
{
    // Tested before the path is cleared: clearing when no picture was set is no change to the
    // script.
    if (!picturePath.isEmpty())
        markChanged();
    picturePath.clear();
    controls_.Image1->clear();
    controls_.Image1->resize(0, 0);
}
