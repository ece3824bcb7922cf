#pragma once
// Script files (*.par): one profile section per row, named by the row's number, with the keys Command,
// Par1..Par4 and Comment, then the section Image with the key LoadFile holding the picture's path.
#include "exec/rowstore.h"
#include "files/diskfile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace files {

// What opening a script file yields.
class OpenedScript final : public ScriptRows {
public:
    // Every section but "Image" (exact letter case), in file order; a missing key reads "none".
    RowStore rows;
    // Every section of the file, Image included.
    int32_t loadedSectionCount = 0;
    // LoadFile of each section named "Image", in file order ("none" when the key is missing).
    QStringList imagePaths;
    // Names of sections the save writes (row numbers, Image) that stand more than once in the file, the first
    // few of them; moreRepeatedSections when there were others.
    QStringList repeatedSections;
    bool moreRepeatedSections = false;
    // The file as it was when it was read, for changedOnDisk (files/diskfile.h).
    DiskStamp stamp;

    // What to tell the user about repeatedSections, naming the file and the sections; empty when none.
    QString repeatedSectionsMessage(const QString& path) const;

    // The picture to show: the last of imagePaths that names a regular file, if any.
    std::optional<QString> pictureToShow() const;

    int rowCount() const override { return int(rows.size()); }
    QString cell(int row, Cell which) const override;
    Command command(int row) const override { return rows.command(size_t(row)); }
};

// The file is read line by line from its bytes, and only the rows and the image paths are kept; a file that
// starts with the UTF-8 mark is read as UTF-8, any other as code page 1251.
// A file that does not exist, or holds no sections, gives no rows and a count of 0. Throws
// platform::EFOpenError "Cannot open file <path>" when the file exists but cannot be read.
OpenedScript readScriptFile(const QString& path);

// Opening a script in the window: readScriptFile, but a file that cannot be a script is refused before
// anything changes. Throws platform::EFOpenError naming the file and why when it does not exist or holds
// no sections at all, and as readScriptFile when it cannot be read. Sections without rows (only Image) open.
OpenedScript openScriptFile(const QString& path);

// Writes the rows (sections "1".."n") and the Image section into the file's present content as files/scriptsave.h
// tells: every other row section ("k" above n, and repeats) is erased, anything else stays as it was. A file
// that starts with the UTF-8 mark keeps it and gets its values in UTF-8. The file is replaced in one step: on
// any failure it keeps its old content and platform::EIniFileException "Unable to write to <path>" is thrown,
// with the reason (e.g. "No space left on device") as its details.
// Gives the saved file's stamp, for changedOnDisk.
DiskStamp writeScriptFile(const QString& path, const ScriptRows& rows, const QString& picturePath);

// The path names a regular file (after symbolic links; a relative name counts from the current folder).
// Folders, pipes and devices do not count.
bool isRegularFile(const QString& path);

} // namespace files
