// The script editor's history and clipboard: undo and redo of every table change, cut, copy and paste of
// rows as script file text, and moving a row.
#include "script/scripteditor.h"

#include "platform/ui/application.h"
#include "platform/ui/windowcontrols.h"
#include "script/rowchange.h"
#include "script/rowtext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

namespace {

// An item whose handler may fail (a clipboard that cannot be read): the error is shown, nothing changes.
template <typename Handler>
QAction* makeItem(ScriptEditor* editor, const char* name, const QString& text, QList<QKeySequence> keys,
                  Handler handler)
{
    // The editor is the action's parent and so deletes it.
    QAction* item = platform::makeAction(QString::fromLatin1(name), text, editor);
    item->setShortcuts(keys);
    // The lambda copies the editor pointer and the handler, since it runs long after makeItem()
    // has returned. With the editor as context object, the connection ends when the editor does.
    QObject::connect(item, &QAction::triggered, editor, [editor, handler] { platform::guarded([&] { (editor->*handler)(); }); });
    return item;
}

} // namespace

void ScriptEditor::buildEditActions()
{
    Undo1 = makeItem(this, "Undo1", tr("&Отменить"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &ScriptEditor::undo);
    Redo1 = makeItem(this, "Redo1", tr("&Повторить"),
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                     &ScriptEditor::redo);
    Cut1 = makeItem(this, "Cut1", tr("Вы&резать"), {QKeySequence(Qt::CTRL | Qt::Key_X)}, &ScriptEditor::cutRow);
    Copy1 = makeItem(this, "Copy1", tr("&Копировать"), {QKeySequence(Qt::CTRL | Qt::Key_C)}, &ScriptEditor::copyRow);
    Paste1 = makeItem(this, "Paste1", tr("&Вставить"), {QKeySequence(Qt::CTRL | Qt::Key_V)}, &ScriptEditor::pasteRows);
    DeleteRow1 = makeItem(this, "DeleteRow1", tr("&Удалить строку"), {QKeySequence(Qt::Key_Delete)},
                          &ScriptEditor::ButDeleteClick);
    // Ctrl+Up and Ctrl+Down are plain shortcuts without an action that could be disabled, so
    // moveRow() checks for itself whether editing is allowed.
    for (const auto& [keys, step] : {std::pair{Qt::Key_Up, -1}, std::pair{Qt::Key_Down, 1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { moveRow(step); });
    }
    // The stack emits this after a push, an undo or a redo has run, so canUndo() and canRedo() are
    // already up to date when the items are refreshed.
    connect(&undoStack_, &QUndoStack::indexChanged, this, &ScriptEditor::showEditActionStates);
    // Sets the initial states; it touches the six actions, so they must exist by now.
    showEditActionStates();
}

QList<QAction*> ScriptEditor::editActions() const
{
    return {Undo1, Redo1, Cut1, Copy1, Paste1, DeleteRow1};
}

void ScriptEditor::setEditingAllowed(bool allowed)
{
    editingAllowed_ = allowed;
    showEditActionStates();
}

void ScriptEditor::showEditActionStates()
{
    // isEnabledTo(this) ignores a disabled editor or parent window and sees just the button's own
    // state and that of the widgets between.
    const bool rowSelected = selectedRow() >= 0;
    // Cut and delete follow ButDelete, which the selection steps set: never a STOP row.
    const bool deletable = rowSelected && ButDelete->isEnabledTo(this);
    Undo1->setEnabled(editingAllowed_ && undoStack_.canUndo());
    Redo1->setEnabled(editingAllowed_ && undoStack_.canRedo());
    Cut1->setEnabled(editingAllowed_ && deletable);
    DeleteRow1->setEnabled(editingAllowed_ && deletable);
    Copy1->setEnabled(editingAllowed_ && rowSelected);
    Paste1->setEnabled(editingAllowed_);
}

void ScriptEditor::undo()
{
    // The stack calls RowChange::undo(), which comes back to applyChange() with the reversed
    // splice; with nothing to undo the call does nothing.
    undoStack_.undo();
}

void ScriptEditor::redo()
{
    undoStack_.redo();
}

void ScriptEditor::copyRow()
{
    // Without a selection the clipboard keeps its content. The text is complete before setText()
    // is called, so a failed conversion leaves it alone too.
    const int position = selectedRow();
    if (position >= 0)
        QGuiApplication::clipboard()->setText(rowsAsText({table_.row(position)}));
}

void ScriptEditor::cutRow()
{
    const int position = selectedRow();
    if (position < 0 || table_.command(position) == Command::Stop)
        return;
    // Copying comes first: if it throws, the row is still in the table.
    copyRow();
    deleteRow(position);
}

void ScriptEditor::pasteRows()
{
    // Reading may throw, which happens before the table or the history is touched; text without
    // rows adds no undo step.
    std::vector<ScriptRow> rows = rowsFromText(QGuiApplication::clipboard()->text());
    if (rows.empty())
        return;
    const int before = selectedRow();
    const int position = insertionPoint();
    // As an insertion: the selection stays on the row it was on, now below the pasted ones.
    const int after = before < 0 ? position : before + int(rows.size());
    // The row count had to be read for `after` before rows is moved from here. With row 3 selected
    // and two rows pasted, `after` is 5; with no selection it is the first pasted row.
    pushChange({position, {}, std::move(rows), after}, before, false);
}

void ScriptEditor::moveRow(int step)
{
    const int position = selectedRow();
    const int other = position + step;
    // The position needs its own test: with no selection it is -1, and a step of 1 would make
    // `other` a valid 0.
    if (!editingAllowed_ || position < 0 || other < 0 || other >= table_.rowCount())
        return;
    // A STOP row neither moves nor lets another row pass it.
    if (table_.command(position) == Command::Stop || table_.command(other) == Command::Stop)
        return;
    // Moving row 4 up gives other = 3 and top = 3: rows 3 and 4 are written back swapped and row 3
    // is selected. Undo swaps them again and selects row 4.
    const int top = std::min(position, other);
    const ScriptRow upper = table_.row(top);
    const ScriptRow lower = table_.row(top + 1);
    pushChange({top, {upper, lower}, {lower, upper}, other}, position, false);
}

void ScriptEditor::pushChange(RowSplice change, int selectedBefore, bool alreadyMade)
{
    // push() takes ownership and calls redo() at once, so the table changes inside this call
    // unless alreadyMade is set. It also discards changes that were undone and not redone.
    undoStack_.push(new RowChange([this](const RowSplice& made) { applyChange(made); }, std::move(change),
                                  selectedBefore, alreadyMade));
}

void ScriptEditor::applyChange(const RowSplice& change)
{
    const int removed = int(change.removed.size());
    const int inserted = int(change.inserted.size());
    if (removed == inserted) {
        // In place, so the selection is not disturbed.
        for (int i = 0; i < inserted; ++i)
            table_.replaceRow(change.position + i, change.inserted[size_t(i)]);
    } else {
        // Removal comes before insertion at the same position, so the new rows land where the old
        // ones were. Rows above the position keep their numbers, hence the renumbering from there
        // on.
        changeRows([&] {
            ListView1->selectionModel()->clear();
            table_.removeRowsAt(change.position, removed);
            table_.insertRowsAt(change.position, change.inserted);
            table_.renumberRows(change.position);
        });
    }
    const int wanted = change.selectedAfter;
    if (wanted < 0 || wanted >= table_.rowCount())
        return; // the selection rule has chosen the last row
    // When the wanted row is already selected, as after a replacement in place, selecting it again
    // would be no change, so its display is refreshed directly.
    if (selectedRow() == wanted)
        showSelected(wanted);
    else
        selectRow(wanted);
}
