#pragma once
// What lptrun says about the script itself: a row that failed, rows that can do nothing.
#include "exec/rowerror.h"
#include "exec/rows.h"

#include <QString>

// The window's sentence for a row error, after the script file's name as compilers name a file.
void reportRowError(const QString& file, const RowError& error);

// One warning for every row whose command is none of the twelve words (a hand-written "set_data", say):
// such a row does nothing when it runs.
void warnAboutUnknownCommands(const QString& file, const ScriptRows& rows);
