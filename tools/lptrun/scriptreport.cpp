/*
 * Prints to standard error what is wrong with a script: a row's error as one line, or a single
 * warning that gathers the rows with unknown commands.
 */
#include "tools/lptrun/scriptreport.h"

#include "exec/commands.h"

#include <QStringList>
#include <cstdio>

namespace {

// The warning's line stays readable for a script full of them.
constexpr int kRowsNamed = 10;

} // namespace

void reportRowError(const QString& file, const RowError& error)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(error.sentence()));
}

void warnAboutUnknownCommands(const QString& file, const ScriptRows& rows)
{
    QStringList numbers;
    QString first;
    int unknown = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString command = rows.cell(row, Cell::Command);
        if (commandOf(command) != Command::None)
            continue;
        if (unknown++ == 0)
            first = command;
        // Rows are shown from 1, while the loop counts from 0; past kRowsNamed they are only
        // counted.
        if (numbers.size() < kRowsNamed)
            numbers << QString::number(row + 1);
    }
    if (unknown == 0)
        return;
    // With 13 such rows, ten are named and the list ends with "and 3 more".
    const QString more = unknown > kRowsNamed ? QStringLiteral(" and %1 more").arg(unknown - kRowsNamed) : QString();
    std::fprintf(stderr, "lptrun: %s: %s %s%s %s no command of the twelve (the first: \"%s\"), so %s nothing\n",
                 qPrintable(file), unknown == 1 ? "row" : "rows", qPrintable(numbers.join(QStringLiteral(", "))),
                 qPrintable(more), unknown == 1 ? "holds" : "hold", qPrintable(first),
                 unknown == 1 ? "it does" : "they do");
}
