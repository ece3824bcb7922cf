#include "script/scripttable.h"

ScriptTable::ScriptTable(QObject* parent) : QAbstractTableModel(parent) {}

int ScriptTable::rowCount() const
{
    return int(rows_.size());
}

QString ScriptTable::cell(int row, Cell which) const
{
    return cellOf(rows_[size_t(row)], row, which);
}

void ScriptTable::appendRow(const ScriptRow& row)
{
    insertRowAt(rowCount(), row);
}

void ScriptTable::insertRowAt(int position, const ScriptRow& row)
{
    beginInsertRows({}, position, position);
    rows_.insert(rows_.begin() + position, row);
    endInsertRows();
}

void ScriptTable::removeRowAt(int position)
{
    beginRemoveRows({}, position, position);
    rows_.erase(rows_.begin() + position);
    endRemoveRows();
}

void ScriptTable::setRows(std::vector<ScriptRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ScriptTable::setCell(int position, Cell which, const QString& text)
{
    QString* stored = storedCell(rows_[size_t(position)], which);
    if (!stored)
        return;
    *stored = text;
    const QModelIndex changed = index(position, int(which));
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ScriptTable::renumberRows(int from)
{
    if (from < rowCount())
        emit dataChanged(index(from, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

int ScriptTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rowCount();
}

int ScriptTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kScriptColumns.size());
}

QVariant ScriptTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), Cell(index.column()));
}

QVariant ScriptTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return QString::fromUtf16(kScriptColumns[size_t(section)].caption);
}

Qt::ItemFlags ScriptTable::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
