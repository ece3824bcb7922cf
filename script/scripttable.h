#pragma once
// The script table: the rows behind ListView1 and the only store of the script. Every cell is text, kept
// compactly and decoded when shown; the number cell is the row's position, so numbers read "1".."n" by
// construction.
#include "exec/rowstore.h"

#include <QAbstractTableModel>
#include <QFont>
#include <array>
#include <vector>

// The text of a cell a command does not use.
inline const QString kBlankCell = QStringLiteral(" ");

struct ScriptColumn {
    int width;
    int minWidth;
    int maxWidth;
};

// In Cell order: number, command, Par1..Par4, comment; widths in pixels for a cell in the given font, whose
// text has padding pixels around it. The number column's widths follow the font: it opens showing four
// digits, shrinks to one and widens to six, so that numbers up to 999999 (GOTO and IF targets) can be read.
// The others are the designed widths.
std::array<ScriptColumn, 7> scriptColumns(const QFont& font, int padding);

class ScriptTable final : public QAbstractTableModel, public ScriptRows {
    Q_OBJECT
public:
    explicit ScriptTable(QObject* parent = nullptr);

    // ScriptRows: what the interpreter and the file writer read.
    int rowCount() const override;
    QString cell(int row, Cell which) const override;
    Command command(int row) const override { return rows_.command(size_t(row)); }

    // Every row decoded.
    std::vector<ScriptRow> rows() const { return rows_.toVector(); }
    ScriptRow row(int position) const { return rows_[size_t(position)]; }

    void appendRow(const ScriptRow& row);
    // The row at position and all after it move one place down.
    void insertRowAt(int position, const ScriptRow& row);
    void removeRowAt(int position);
    // Several rows in one go: they take the places from position on.
    void insertRowsAt(int position, const std::vector<ScriptRow>& rows);
    void removeRowsAt(int position, int count);
    // Every cell of the row at once; the number stays the position.
    void replaceRow(int position, const ScriptRow& row);
    // Replaces every row in one go (opening a file).
    void setRows(RowStore rows);
    // The number cell is not writable: it is the position.
    void setCell(int position, Cell which, const QString& text);
    // Tells the views that the numbers from position `from` to the end changed.
    void renumberRows(int from);

    // The row a run is at, marked in the view (a background and an arrow before its number) but no part of the
    // script; -1 for none.
    void markRunningRow(int position);
    int runningRow() const { return runningRow_; }
    // The row whose cell stopped the last run, marked red until the next run or edit; -1 for none.
    void markFailedRow(int position);
    int failedRow() const { return failedRow_; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A row was added, removed or replaced, or a cell written: the script itself changed.
    void edited();

private:
    void showRowChanged(int position);
    void moveMark(int& mark, int position);

    RowStore rows_;
    int runningRow_ = -1;
    int failedRow_ = -1;
};
