#pragma once
// Whole-file reading and telling whether a file changed, for the script files.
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

// A file as the disk last showed it: enough to tell that another program wrote it since.
struct DiskStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0; // the modification time, nanoseconds since the epoch

    friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};

// The stamp of the file the path names after its links; a file that is missing or cannot be looked at has
// exists false.
DiskStamp diskStampOf(const QString& path);

// The file's size or modification time is not what the stamp says (or it appeared or went away).
bool changedOnDisk(const QString& path, const DiskStamp& stamp);

} // namespace files
