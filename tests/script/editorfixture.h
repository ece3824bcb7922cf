#pragma once
// A shown script editor over its own state and a fake main window, with readers for what the user sees.
#include "fakehost.h"
#include "qtprint.h"
#include "port/state.h"
#include "script/scripteditor.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

inline ScriptRow plainRow(const QString& command)
{
    return {command, kBlankCell, kBlankCell, kBlankCell, kBlankCell, kBlankCell};
}

// Rows with the given commands and blank cells.
inline std::vector<ScriptRow> plainRows(const QStringList& commands)
{
    std::vector<ScriptRow> rows;
    for (const QString& command : commands)
        rows.push_back(plainRow(command));
    return rows;
}

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        editor.resize(353, 400);
        editor.setEnabled(true);
        editor.show();
    }

    QLineEdit* box(const char* name) const { return editor.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QAbstractButton* button(const char* name) const
    {
        return editor.findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    QTableView* list() const { return editor.findChild<QTableView*>(QStringLiteral("ListView1")); }

    // Every row as the list shows it: number, command, Par1..Par4, comment.
    std::vector<QStringList> shownRows() const
    {
        const QAbstractItemModel* model = list()->model();
        std::vector<QStringList> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows.push_back(cells);
        }
        return rows;
    }
    QStringList shownRow(int row) const { return shownRows().at(size_t(row)); }
    QStringList commands() const
    {
        QStringList result;
        for (const QStringList& row : shownRows())
            result << row[1];
        return result;
    }
    QStringList numbers() const
    {
        QStringList result;
        for (const QStringList& row : shownRows())
            result << row[0];
        return result;
    }
    // The boxes in row order: number, command, Par1..Par4, comment.
    QStringList boxes() const
    {
        QStringList texts;
        for (const char* name : {"Edit7", "Edit5", "Edit1", "Edit2", "Edit3", "Edit4", "Edit6"})
            texts << box(name)->text();
        return texts;
    }
    bool stopProtected() const
    {
        return !box("Edit5")->isEnabled() && !button("ButDelete")->isEnabled() && !button("ButEnter")->isEnabled();
    }
    bool changeable() const
    {
        return box("Edit5")->isEnabled() && button("ButDelete")->isEnabled() && button("ButEnter")->isEnabled();
    }
    // A script of the given commands with the row at `selected` selected, and the host's log cleared.
    void load(const QStringList& rowCommands, int selected)
    {
        editor.setRows(plainRows(rowCommands));
        editor.selectRow(selected);
        host.calls.clear();
    }

    MainState state;
    FakeEditorHost host;
    ScriptEditor editor{state, host};
};
