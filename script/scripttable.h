#pragma once
// The script table: the rows behind ListView1 and the only store of the script. Every cell is text; the
// number cell is the row's position, so numbers read "1".."n" by construction.
#include "exec/rows.h"

#include <QAbstractTableModel>
#include <array>
#include <vector>

// The text of a cell a command does not use.
inline const QString kBlankCell = QStringLiteral(" ");

struct ScriptColumn {
    const char16_t* caption;
    int width;
    int minWidth;
    int maxWidth;
};

// In Cell order: number, command, Par1..Par4, comment.
inline constexpr std::array<ScriptColumn, 7> kScriptColumns{{
    {u"№", 20, 10, 40},
    {u"Команды", 80, 50, 100},
    {u"Пар.1", 45, 20, 140},
    {u"Пар.2", 45, 20, 140},
    {u"Пар.3", 45, 20, 140},
    {u"Пар.4", 45, 20, 140},
    {u"Комментарий", 100, 50, 400},
}};

class ScriptTable final : public QAbstractTableModel, public ScriptRows {
    Q_OBJECT
public:
    explicit ScriptTable(QObject* parent = nullptr);

    // ScriptRows: what the interpreter and the file writer read.
    int rowCount() const override;
    QString cell(int row, Cell which) const override;

    const std::vector<ScriptRow>& rows() const { return rows_; }
    const ScriptRow& row(int position) const { return rows_[size_t(position)]; }

    void appendRow(const ScriptRow& row);
    // The row at position and all after it move one place down.
    void insertRowAt(int position, const ScriptRow& row);
    void removeRowAt(int position);
    // Replaces every row in one go (opening a file).
    void setRows(std::vector<ScriptRow> rows);
    // The number cell is not writable: it is the position.
    void setCell(int position, Cell which, const QString& text);
    // Tells the views that the numbers from position `from` to the end changed.
    void renumberRows(int from);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ScriptRow> rows_;
};
