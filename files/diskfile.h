#pragma once
// Whole-file reading and all-or-nothing replacing, for the script files.
#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

// The file's bytes; nothing when it does not exist. Throws platform::EFOpenError "Cannot open file <path>"
// when it exists but cannot be read (no permission, a folder).
std::optional<QByteArray> readFileBytes(const QString& path);

// Puts bytes in place of the file's content in one step: a new file beside it is written, flushed to the
// disk and renamed over it, so a failure at any point leaves the old file exactly as it was. The new file
// keeps the old one's permissions (a new one gets 0666 less the umask), a symbolic link keeps pointing at
// the file it names, and an old file that may not be written is refused. False on any failure.
bool replaceFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace files
