/*
 * Builds translated messages for a cell that did not convert, from a row index kept from 0.
 */
#include "exec/rowerror.h"

#include <QCoreApplication>

QString RowError::commentText() const
{
    return QCoreApplication::translate("exec::RowError", "%1: Error").arg(row);
}

QString RowError::sentence() const
{
    // Only the four parameter cells are ever converted.
    const int parameter = int(cell) - int(Cell::Par1) + 1;
    // Widened before adding 1, so the largest int32_t row cannot overflow.
    return QCoreApplication::translate("exec::RowError", "Строка %1, Пар.%2: «%3» — не число")
        .arg(int64_t(row) + 1)
        .arg(parameter)
        .arg(text);
}
