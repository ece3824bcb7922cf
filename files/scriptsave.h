#pragma once
// Saving a script into a file's present bytes in one pass, by the private profile rules the file is kept by:
// each row's values replace its keys where they stand, a key a row section lacks follows the section's last key,
// a section the file lacks is added at its end. Every other line (comments, blank lines, other keys and
// sections) comes back byte for byte with its own line end; lines the save makes end in CR LF.
//
// Row sections are the ones named by a row number: the first section "k" of a row k of the script is
// written; a repeat of it, and every row section above the script's last row, is erased (its header and every
// line under it), so that a file saved from a script of n rows holds the row sections "1".."n" once each.
#include "exec/rows.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace files {

// Takes the new file's bytes piece by piece; false stops the save.
using ByteSink = std::function<bool(QByteArrayView)>;

// The present bytes (empty for a new file) with the rows and the picture's path written in; false when the
// sink refused a piece. A file that starts with the UTF-8 mark keeps it, and its new values are UTF-8; any
// other file is code page 1251.
bool mergeScript(QByteArrayView present, const ScriptRows& rows, const QString& picturePath, const ByteSink& sink);

} // namespace files
