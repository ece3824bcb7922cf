/*
 * Presents the rows of a RowStore to Qt's views as a seven-column table of text. Changes go to
 * rows_ and are announced twice: by the model's own signals, so the views redraw, and by edited,
 * which says that the script itself changed. The running and failed marks are kept beside the rows
 * and redraw without edited. Numbers are computed from positions, so after an insertion or removal
 * the caller uses renumberRows to have the shifted ones redrawn.
 */
#include "script/scripttable.h"

#include <QColor>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Translated where they are shown; the column widths follow the shown caption.
const char* const kCaptions[] = {
    QT_TRANSLATE_NOOP("ScriptTable", "№"),     QT_TRANSLATE_NOOP("ScriptTable", "Команды"),
    QT_TRANSLATE_NOOP("ScriptTable", "Пар.1"), QT_TRANSLATE_NOOP("ScriptTable", "Пар.2"),
    QT_TRANSLATE_NOOP("ScriptTable", "Пар.3"), QT_TRANSLATE_NOOP("ScriptTable", "Пар.4"),
    QT_TRANSLATE_NOOP("ScriptTable", "Комментарий"),
};

} // namespace

// With digits 7 pixels wide and padding 7, the number column opens at 4 * 7 + 7 = 35 and widens to
// 6 * 7 + 7 = 49. Its minimum also has to fit the caption, which may be wider than one digit.
std::array<ScriptColumn, 7> scriptColumns(const QFont& font, int padding)
{
    // Text is laid out in fractions of a pixel; a whole pixel less than it needs cuts it short.
    const QFontMetricsF metrics(font);
    const auto fit = [&](const QString& text) { return int(std::ceil(metrics.horizontalAdvance(text))) + padding; };
    const int narrowest = std::max(fit(QStringLiteral("9")), fit(ScriptTable::tr(kCaptions[0])));
    return {{
        {fit(QStringLiteral("9999")), narrowest, fit(QStringLiteral("999999"))},
        {80, 50, 100},
        {45, 20, 140},
        {45, 20, 140},
        {45, 20, 140},
        {45, 20, 140},
        {100, 50, 400},
    }};
}

ScriptTable::ScriptTable(QObject* parent) : QAbstractTableModel(parent) {}

int ScriptTable::rowCount() const
{
    return int(rows_.size());
}

QString ScriptTable::cell(int row, Cell which) const
{
    return which == Cell::Number ? QString::number(row + 1) : rows_.cell(size_t(row), which);
}

void ScriptTable::appendRow(const ScriptRow& row)
{
    insertRowAt(rowCount(), row);
}

void ScriptTable::insertRowAt(int position, const ScriptRow& row)
{
    insertRowsAt(position, {row});
}

void ScriptTable::removeRowAt(int position)
{
    removeRowsAt(position, 1);
}

void ScriptTable::insertRowsAt(int position, const std::vector<ScriptRow>& rows)
{
    if (rows.empty())
        return;
    // Qt takes the last row inclusively: three rows at position 2 are announced as 2 to 4. An
    // empty list would give a last row before the first, hence the return above.
    beginInsertRows({}, position, position + int(rows.size()) - 1);
    for (size_t i = 0; i < rows.size(); ++i)
        rows_.insert(size_t(position) + i, rows[i]);
    endInsertRows();
    emit edited();
}

void ScriptTable::removeRowsAt(int position, int count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, position, position + count - 1);
    // Erases at the same position each time, because the rows after it move up: removing two at 3
    // takes the old rows 3 and 4.
    for (int i = 0; i < count; ++i)
        rows_.erase(size_t(position));
    endRemoveRows();
    emit edited();
}

// Emits edited once for the six cells, where six calls of setCell would emit it six times.
void ScriptTable::replaceRow(int position, const ScriptRow& row)
{
    for (Cell which : {Cell::Command, Cell::Par1, Cell::Par2, Cell::Par3, Cell::Par4, Cell::Comment})
        rows_.setCell(size_t(position), which, *storedCell(row, which));
    emit dataChanged(index(position, int(Cell::Command)), index(position, columnCount() - 1), {Qt::DisplayRole});
    emit edited();
}

// The reset makes the views' selection and persistent indexes invalid, so whoever holds one must
// select anew.
void ScriptTable::setRows(RowStore rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    emit edited();
}

void ScriptTable::setCell(int position, Cell which, const QString& text)
{
    if (which == Cell::Number)
        return;
    rows_.setCell(size_t(position), which, text);
    const QModelIndex changed = index(position, int(which));
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    emit edited();
}

// Stores nothing and just has the number column redrawn. After the last row was deleted, from
// equals rowCount and there is nothing to redraw.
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
    return parent.isValid() ? 0 : int(std::size(kCaptions));
}

QVariant ScriptTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool running = index.row() == runningRow_;
    // Tested before the running mark, so a row that carries both is shown red.
    if (role == Qt::BackgroundRole && index.row() == failedRow_)
        return QColor(255, 150, 150);
    if (role == Qt::BackgroundRole && running)
        return QColor(255, 236, 140);
    if (role != Qt::DisplayRole)
        return {};
    const QString text = cell(index.row(), Cell(index.column()));
    // A run at position 4 shows "►5"; cell itself returns the plain number, so the arrow stays out
    // of the script.
    return running && index.column() == int(Cell::Number) ? QStringLiteral("\u25BA") + text : text;
}

void ScriptTable::markRunningRow(int position)
{
    moveMark(runningRow_, position);
}

void ScriptTable::markFailedRow(int position)
{
    moveMark(failedRow_, position);
}

// The mark is changed before the redraws, since the views ask data for the new state. Moving from
// 3 to 4 redraws just those two rows, and showRowChanged ignores a -1 on either side.
void ScriptTable::moveMark(int& mark, int position)
{
    if (position == mark)
        return;
    const int before = mark;
    mark = position;
    showRowChanged(before);
    showRowChanged(position);
}

void ScriptTable::showRowChanged(int position)
{
    if (position >= 0 && position < rowCount())
        emit dataChanged(index(position, 0), index(position, columnCount() - 1), {Qt::DisplayRole, Qt::BackgroundRole});
}

QVariant ScriptTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return tr(kCaptions[section]);
}

// Without an editable flag the views can't write cells; text gets in through the table's own
// methods.
Qt::ItemFlags ScriptTable::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
