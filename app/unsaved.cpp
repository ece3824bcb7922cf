// Nothing lost: the window knows whether the script changed since it was created, opened or saved, shows it
// in its title, and asks before New, Open or the end of the program would drop the changes.
#include "app/scriptdocument.h"
#include "app/windowtexts.h"

#include "app/controls.h"
#include "platform/messageboxes.h"
#include "platform/ui/application.h"

#include "script/scripteditor.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMainWindow>

void ScriptDocument::markChanged()
{
    pictureChanged_ = true;
    showTitle();
}

bool ScriptDocument::changed() const
{
    return pictureChanged_ || !controls_.GroupBox1->undoStack().isClean();
}

void ScriptDocument::startUnchanged(const QString& scriptFile, const files::DiskStamp& stamp)
{
    scriptFile_ = scriptFile;
    scriptFileStamp_ = stamp;
    pictureChanged_ = false;
    controls_.GroupBox1->undoStack().setClean();
    showTitle();
}

void ScriptDocument::showTitle()
{
    QString title = platform::applicationTitle();
    if (!scriptFile_.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(scriptFile_).fileName();
    if (changed())
        title += QStringLiteral(" *");
    window_.setWindowTitle(title);
}

bool ScriptDocument::mayOverwrite(const QString& target) const
{
    // The save updates the file in place, so another program's version would be mixed with this one.
    const QFileInfo now(target);
    if (scriptFile_.isEmpty() || !now.exists() || now.canonicalFilePath() != QFileInfo(scriptFile_).canonicalFilePath())
        return true;
    if (!files::changedOnDisk(target, scriptFileStamp_))
        return true;
    return platform::messageBoxes().ask(WindowTexts::tr("Файл изменён другой программой. Перезаписать?"),
                                        platform::applicationTitle()) == platform::Answer::Yes;
}

bool ScriptDocument::settleUnsavedWork()
{
    if (!changed())
        return true;
    switch (platform::messageBoxes().ask(WindowTexts::tr("Сохранить изменения?"), platform::applicationTitle())) {
    case platform::Answer::Yes: {
        // A save that is cancelled or fails keeps the changes, and what was asked for does not happen.
        bool saved = false;
        platform::guarded([&] { saved = saveScript(); });
        return saved;
    }
    case platform::Answer::No: return true;
    case platform::Answer::Cancel: break;
    }
    return false;
}

void ScriptDocument::close(QCloseEvent* event)
{
    if (closeSettled_ || settleUnsavedWork()) {
        closeSettled_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void ScriptDocument::exit()
{
    if (!settleUnsavedWork())
        return;
    closeSettled_ = true;
    platform::Application::terminate();
}
