#include "exec/rowerror.h"

QString RowError::commentText() const
{
    return QString::number(row) + QStringLiteral(": Error");
}

QString RowError::sentence() const
{
    // Only the four parameter cells are ever converted.
    const int parameter = int(cell) - int(Cell::Par1) + 1;
    return QStringLiteral("Строка %1, Пар.%2: «%3» — не число").arg(int64_t(row) + 1).arg(parameter).arg(text);
}
