#pragma once
// A row whose cell did not convert, told the same way by the window and by lptrun.
#include "exec/rows.h"

#include <QString>
#include <cstdint>

struct RowError {
    // The row's index, from 0.
    int32_t row = 0;
    Cell cell = Cell::Par1;
    // The cell's text as it stands.
    QString text;

    // "<row>: Error" with the row's index, for the comment box.
    QString commentText() const;
    // The row counted from 1, the cell by its column's caption: "Строка 2, Пар.1: «2OO» — не число".
    QString sentence() const;
};
