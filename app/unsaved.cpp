// Nothing lost: the window knows whether the script changed since it was created, opened or saved, shows it
// in its title, and asks before New, Open or the end of the program would drop the changes.
#include "app/lpt.h"

#include "platform/messageboxes.h"
#include "platform/ui/application.h"
#include "script/scripteditor.h"

#include <QCloseEvent>
#include <QFileInfo>

void TMainForm::trackChanges()
{
    ScriptTable& table = GroupBox1->table();
    for (auto signal : {&ScriptTable::rowsInserted, &ScriptTable::rowsRemoved})
        connect(&table, signal, this, &TMainForm::markChanged);
    connect(&table, &ScriptTable::dataChanged, this, &TMainForm::markChanged);
    connect(&table, &ScriptTable::modelReset, this, &TMainForm::markChanged);
    showTitle();
}

void TMainForm::markChanged()
{
    if (changed_)
        return;
    changed_ = true;
    showTitle();
}

void TMainForm::startUnchanged(const QString& scriptFile)
{
    scriptFile_ = scriptFile;
    changed_ = false;
    showTitle();
}

void TMainForm::showTitle()
{
    QString title = platform::applicationTitle();
    if (changed_)
        title += scriptFile_.isEmpty() ? QStringLiteral(" *")
                                       : QStringLiteral(" - %1 *").arg(QFileInfo(scriptFile_).fileName());
    setWindowTitle(title);
}

bool TMainForm::settleUnsavedWork()
{
    if (!changed_)
        return true;
    switch (platform::messageBoxes().ask(QStringLiteral("Сохранить изменения?"), platform::applicationTitle())) {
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

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (closeSettled_ || settleUnsavedWork()) {
        closeSettled_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}
