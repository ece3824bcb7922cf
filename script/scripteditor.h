#pragma once
// The group "Скрипт": the editor panel above the script list, the delete strip and the list itself, with
// the selection steps, the row insertions and the Enter, Delete and New handlers.
#include "exec/rowerror.h"
#include "port/state.h"
#include "script/editorhost.h"
#include "script/scripttable.h"

#include <QGroupBox>
#include <QPersistentModelIndex>
#include <QUndoStack>
#include <functional>

class PaintBox;
struct RowSplice;
class QAction;
class QFrame;
class QLineEdit;
class QTableView;
class QToolButton;

class ScriptEditor final : public QGroupBox {
    Q_OBJECT
public:
    // Builds the group with the initial script (one STOP row, nothing selected) and disabled, as manual mode
    // has it.
    ScriptEditor(MainState& state, EditorHost& host, QWidget* parent = nullptr);

    ScriptTable& table() { return table_; }
    const ScriptTable& table() const { return table_; }

    // Handlers.
    void ListView1SelectItem(int row, bool selected);
    void ButEnterClick();
    void ButDeleteClick();
    // The table part of "Создать"; the status bar is the main window's.
    void ButNewClick();

    // The ten insertions. Each goes in before the selected row. With no row selected (in programming mode
    // only after the table became empty) the row is appended and then selected, so that the table keeps a
    // selected row; ButDo appends DO and NEXT and selects NEXT as usual.
    void insertRow(const ScriptRow& row);
    void insertSetDataRow();
    void insertSendDataRow();
    void insertTriggerRow();
    void insertSetCntrlRow();
    void insertGetStatRow();
    void insertMonitorRow();
    void ButDelayClick();
    void ButGotoClick();
    void ButIfClick();
    void ButDoClick();

    // Selection: -1 when no row is selected. selectRow also scrolls the row fully into view.
    int selectedRow() const;
    void selectRow(int position);
    // Entering programming mode and opening a file: the last row, with the keyboard focus on the list.
    void selectLastRow();
    // Manual mode; the selection rule then selects the last row again.
    void clearSelection();
    // Marks the row a run is at and scrolls it into view, leaving the selection where it is; -1 clears the mark.
    void markRunningRow(int position);

    // Opening a file: the rows replace the script.
    void setRows(RowStore rows);
    std::vector<ScriptRow> rows() const { return table_.rows(); }

    // The interpreter's error report goes into the comment box.
    void setCommentBoxText(const QString& text);
    // A row's cell failed: "N: Error" in the comment box, the row marked red and the sentence told by
    // rowErrorShown, until the next run (clearRowError) or edit.
    void showRowError(const RowError& error);
    void clearRowError();

    // Every change of the table can be undone; opening a file and "Создать" start the history afresh.
    QUndoStack& undoStack() { return undoStack_; }
    void undo();
    void redo();
    // The selected row to and from the clipboard as script file text; a paste goes in before the selected row.
    void copyRow();
    void cutRow();
    void pasteRows();
    // The selected row swaps places with the one above (-1) or below (+1); a STOP row neither moves nor is moved.
    void moveRow(int step);
    // The editing items work only in programming mode with no run.
    void setEditingAllowed(bool allowed);
    // The menu "Правка", in menu order.
    QList<QAction*> editActions() const;

    // Controls, named as their objectName.
    QFrame* Panel7 = nullptr;
    PaintBox* PaintBox13 = nullptr;
    QLineEdit* Edit7 = nullptr; // number box, read-only
    QLineEdit* Edit5 = nullptr; // command box
    QLineEdit* Edit1 = nullptr; // parameter boxes
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit6 = nullptr; // comment box
    QToolButton* ButEnter = nullptr;
    QFrame* Panel5 = nullptr;
    QFrame* CoolBar2 = nullptr;
    QToolButton* ButDelete = nullptr;
    QTableView* ListView1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* DeleteRow1 = nullptr;

    QSize sizeHint() const override;

signals:
    // The sentence naming the failed row, cell and text; empty once the error is over.
    void rowErrorShown(const QString& sentence);

private:
    void buildEditorPanel();
    void buildListPanel();
    QLineEdit* makeBox(const char* name, const QString& hint, const QRect& place);
    void keepColumnWidthsInRange(int column, int newWidth);
    // What the comment column needs to reach the list's right edge.
    int commentFillWidth() const;
    void fillCommentColumn();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Runs the lost and gained steps for whatever changed since the last time.
    void followSelection();
    // Model changes that move the selection are made with followSelection held off.
    void changeRows(const std::function<void()>& change);
    // The position a new row takes: the selected row's, or the end of an empty table.
    int insertionPoint() const;
    void showRow(int position);
    // Vertically only, so that a list scrolled to its comments stays there.
    void scrollIntoView(int position);
    void showEcho(int position, const ScriptRow& row);
    void emptyBoxes();
    void countRows();
    // The boxes and the STOP rule for the selected row.
    void showSelected(int position);

    void buildEditActions();
    void showEditActionStates();
    // Puts a change on the history, made already by the editor or made now by the stack; the selection
    // before it is where an undo returns.
    void pushChange(RowSplice change, int selectedBefore, bool alreadyMade);
    // Makes a recorded change, forwards or backwards.
    void applyChange(const RowSplice& change);
    void deleteRow(int position);

    MainState& state_;
    EditorHost& host_;
    ScriptTable table_;
    // The row whose selection steps ran last, while they are in force.
    QPersistentModelIndex shownRow_;
    bool rowShown_ = false;
    bool changingRows_ = false;
    bool editingAllowed_ = false;
    QUndoStack undoStack_;
    std::array<ScriptColumn, 7> columns_;
};
