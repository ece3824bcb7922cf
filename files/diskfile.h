#pragma once
// Whole-file reading and all-or-nothing replacing, for the script files.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace files {

// Far above any real script (a million rows take about 75 MB), low enough that reading one cannot exhaust memory.
inline constexpr int64_t kMaxScriptFileBytes = int64_t(256) * 1024 * 1024;

// The file's bytes; nothing when it does not exist. Throws platform::EFOpenError "Cannot open file <path>"
// when it exists but cannot be read: no permission, or anything but a regular file (a folder, a pipe, a
// device; none of them is waited for), or more than kMaxScriptFileBytes.
std::optional<QByteArray> readFileBytes(const QString& path);

// Puts bytes in place of the file's content in one step, through AtomicFile (files/atomicfile.h): a failure at
// any point leaves the old file exactly as it was, and a save killed half-way leaves nothing behind. False on
// any failure.
bool replaceFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace files
