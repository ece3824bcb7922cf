#pragma once
// Rows as text for the clipboard: the script file's own sections and keys, so rows move between windows and
// through a text editor and back.
#include "exec/rows.h"

#include <QString>
#include <vector>

// Written by the script file writer itself, without the picture section.
QString rowsAsText(const std::vector<ScriptRow>& rows);

// Read by the script file reader: every section but the picture's is a row; text without sections gives none.
std::vector<ScriptRow> rowsFromText(const QString& text);
