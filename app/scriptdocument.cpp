// Script files: New, Open and Save.
#include "app/scriptdocument.h"

#include "app/controls.h"
#include "app/runcontrols.h"
#include "app/windowtexts.h"
#include "files/scriptfile.h"
#include "platform/filedialogs.h"
#include "platform/messageboxes.h"
#include "platform/ui/application.h"
#include "script/scripteditor.h"

#include <QMainWindow>

ScriptDocument::ScriptDocument(QMainWindow& window, MainWindowControls& controls, MainState& state,
                               RunControls& modes)
    : window_(window), controls_(controls), state_(state), modes_(modes)
{
    // Unsaved work is the editor's history away from where it was saved: an undo back there is no change.
    connect(&controls_.GroupBox1->undoStack(), &QUndoStack::cleanChanged, this,
            [this] { showTitle(); });
    showTitle();
}

void ScriptDocument::newScript()
{
    if (!settleUnsavedWork())
        return;
    controls_.GroupBox1->ButNewClick();
    controls_.setStatusText(0, programmingModeText());
    controls_.setStatusText(1, stoppedText());
    controls_.setStatusText(2, newScriptText());
    startUnchanged({});
}

void ScriptDocument::open()
{
    if (!settleUnsavedWork())
        return;
    platform::FileDialog dialog{platform::FileDialog::Kind::Open, WindowTexts::tr("Lpt-files (*.par)|*.par"),
                                QStringLiteral("lpt"), openDialogName_};
    if (!platform::fileDialogs().execute(dialog))
        return;
    openDialogName_ = dialog.fileName;
    openScript(dialog.fileName);
}

void ScriptDocument::openScript(const QString& path)
{
    // Read and checked before anything changes: a file that is no script leaves the window as it was.
    files::OpenedScript script = files::openScriptFile(path);
    controls_.setStatusText(2, path);
    modes_.enterProgrammingMode();

    state_.loadedSectionCount = script.loadedSectionCount;
    const QString repeated = script.repeatedSectionsMessage(path);
    // A picture that fails to show is reported, and every row of the file still reaches the table.
    if (const auto picture = script.pictureToShow())
        platform::guarded([&] { showPicture(*picture); });
    controls_.GroupBox1->setRows(std::move(script.rows));
    if (state_.rowCount > 0)
        controls_.GroupBox1->selectLastRow();
    // Enter in the save dialog then saves over the file just opened.
    saveDialogName_ = path;
    startUnchanged(path, script.stamp);
    if (!repeated.isEmpty())
        platform::messageBoxes().show(repeated, platform::applicationTitle(), platform::MessageIcon::Information);
}

void ScriptDocument::save()
{
    saveScript();
}

bool ScriptDocument::saveScript()
{
    platform::FileDialog dialog{platform::FileDialog::Kind::Save, WindowTexts::tr("Lpt - Files (*.par)|*.par"),
                                QStringLiteral("par"), saveDialogName_};
    if (!platform::fileDialogs().execute(dialog))
        return false;
    saveDialogName_ = dialog.fileName;
    if (!mayOverwrite(dialog.fileName))
        return false;
    controls_.setStatusText(0, programmingModeText());
    controls_.setStatusText(1, stoppedText());
    const files::DiskStamp written =
        files::writeScriptFile(dialog.fileName, controls_.GroupBox1->table(), picturePath);
    // Only a file that was written is named: after a failure panel 2 still shows the last good one.
    controls_.setStatusText(2, dialog.fileName);
    startUnchanged(dialog.fileName, written);
    return true;
}
