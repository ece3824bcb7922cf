#pragma once
// The script table as the interpreter, the file writer and the runner see it: text cells by position.
#include "exec/commands.h"

#include <QString>

#include <concepts>
#include <type_traits>

enum class Cell { Number, Command, Par1, Par2, Par3, Par4, Comment };

// What a cell reads when the file it came from lacks its key.
inline const QString kMissingCell = QStringLiteral("none");

// The six cells a row stores; its number is its position.
struct ScriptRow {
    QString command;
    QString par1;
    QString par2;
    QString par3;
    QString par4;
    QString comment;

    bool operator==(const ScriptRow&) const = default;
};

// Where the row keeps the cell; nowhere for the number, which is the row's position.
template <typename Row>
    requires std::same_as<std::remove_const_t<Row>, ScriptRow>
auto storedCell(Row& row, Cell which) -> decltype(&row.command)
{
    switch (which) {
    case Cell::Command: return &row.command;
    case Cell::Par1: return &row.par1;
    case Cell::Par2: return &row.par2;
    case Cell::Par3: return &row.par3;
    case Cell::Par4: return &row.par4;
    case Cell::Comment: return &row.comment;
    case Cell::Number: break;
    }
    return nullptr;
}

class ScriptRows {
public:
    virtual ~ScriptRows() = default;
    virtual int rowCount() const = 0;
    // row counts from 0.
    virtual QString cell(int row, Cell which) const = 0;
    // The row's command cell as its Command; rows that keep it as such answer without reading the text.
    virtual Command command(int row) const { return commandOf(cell(row, Cell::Command)); }
};
