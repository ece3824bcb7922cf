/*
 * Turns a script file into rows and picture paths, and writes rows back into the file. Reading
 * takes the stamp, then the bytes, and walks them line by line, gathering one section at a time
 * until the next header or the end closes it. Writing checks the target, reads its present
 * content, streams the merged text into a new file and commits that over the old one. Running out
 * of memory on either way becomes an exception whose message names the file.
 */
#include "files/scriptfile.h"

#include "files/atomicfile.h"
#include "files/outofmemory.h"
#include "files/rowsections.h"
#include "files/scriptsave.h"
#include "platform/cp1251.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <new>
#include <sys/stat.h>

namespace files {

namespace {

// The section being read: a row's cells, or an Image section's path; the first of equal keys counts.
struct SectionBeingRead {
    bool image = false;
    bool utf8 = false;
    RowStore::FileCells cells;
    // A view, not a copy: the file's bytes must stay alive until endInto has run. No value means
    // that the key has not been seen.
    std::optional<QByteArrayView> loadFile;

    void take(const platform::ProfileLine& line)
    {
        if (image) {
            if (!loadFile && platform::sameProfileName(line.name, kLoadFileKey))
                loadFile = line.value();
            return;
        }
        // The place of a key in kRowKeys is also the place of its cell, so the order of that array
        // matters here.
        for (size_t key = 0; key < kRowKeys.size(); ++key)
            if (!cells[key] && platform::sameProfileName(line.name, kRowKeys[key]))
                cells[key] = line.value();
    }

    // Must run exactly once for each section: scriptFromBytes calls it when the next header comes
    // and once more after the last line.
    void endInto(OpenedScript& script) const
    {
        if (!image) {
            script.rows.appendFromFile(cells, utf8);
            return;
        }
        // A path like the one before shares its text.
        const QString path = !loadFile ? kMissingCell
                             : utf8    ? QString::fromUtf8(*loadFile)
                                       : platform::fromCp1251(*loadFile);
        script.imagePaths.append(!script.imagePaths.isEmpty() && script.imagePaths.back() == path
                                     ? script.imagePaths.back()
                                     : path);
    }
};

OpenedScript scriptFromBytes(QByteArrayView bytes)
{
    OpenedScript script;
    // The mark is cut off before parsing, or it would count as part of the first line. The flag
    // then goes with every section, as it decides how the values are decoded.
    const bool utf8 = bytes.startsWith(kUtf8Mark);
    if (utf8)
        bytes = bytes.sliced(kUtf8Mark.size());
    // Every header holds a "[".
    const qsizetype headerBound = bytes.count('[');
    // An upper bound, not the count: a "[" inside a value raises it too, but it can never be below
    // the number of headers.
    script.rows.reserveForFile(bytes.size(), headerBound);
    RepeatedSections repeated(headerBound);
    std::optional<SectionBeingRead> section; // none before the first header
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const platform::ProfileLine line = platform::nextProfileLine(bytes, pos);
        if (line.kind == platform::ProfileLine::Kind::Header) {
            // Each section reads its own keys, so two sections of the same name give two different rows.
            if (section)
                section->endInto(script);
            // Makes a fresh object, so no key of the section before carries over.
            section.emplace();
            // The letter case must match here, unlike in isImageSectionName: "[IMAGE]" is read as
            // a row, yet the repeat check below counts it as an image section.
            section->image = QLatin1StringView(line.name) == kImageSection;
            section->utf8 = utf8;
            repeated.see(line.name);
            ++script.loadedSectionCount;
        } else if (line.kind == platform::ProfileLine::Kind::Key && section) {
            section->take(line);
        }
    }
    // No header follows the last section to close it; without this its row or path would be lost.
    if (section)
        section->endInto(script);
    script.rows.squeeze();
    script.repeatedSections = repeated.takeNames(script.moreRepeatedSections);
    return script;
}

} // namespace

std::optional<QString> OpenedScript::pictureToShow() const
{
    // Goes from the back, so of several usable pictures the one latest in the file wins.
    for (auto path = imagePaths.crbegin(); path != imagePaths.crend(); ++path)
        if (isRegularFile(*path))
            return *path;
    return std::nullopt;
}

QString OpenedScript::repeatedSectionsMessage(const QString& path) const
{
    if (repeatedSections.isEmpty())
        return {};
    // The names "1" and "Image" come out as "[1], [Image]".
    QString names = QLatin1Char('[') + repeatedSections.join(QStringLiteral("], [")) + QLatin1Char(']');
    if (moreRepeatedSections)
        names = QCoreApplication::translate("files::ScriptFile", "%1 и другие").arg(names);
    const bool one = repeatedSections.size() == 1 && !moreRepeatedSections;
    // Both values go into a single arg call, which fills the places in one pass: a "%2" inside the
    // path stays as it is.
    return (one ? QCoreApplication::translate("files::ScriptFile",
                                              "В скрипте %1 раздел %2 встречается несколько раз. "
                                              "Строки пронумерованы по порядку разделов в файле; при "
                                              "сохранении каждая строка будет записана в свой раздел "
                                              "один раз.")
                : QCoreApplication::translate("files::ScriptFile",
                                              "В скрипте %1 разделы %2 встречаются несколько раз. "
                                              "Строки пронумерованы по порядку разделов в файле; при "
                                              "сохранении каждая строка будет записана в свой раздел "
                                              "один раз."))
        .arg(path, names);
}

QString OpenedScript::cell(int row, Cell which) const
{
    // The number comes from the position, not from the file: row 0 gives "1" whatever its section
    // was called.
    return which == Cell::Number ? QString::number(row + 1) : rows.cell(size_t(row), which);
}

OpenedScript readScriptFile(const QString& path)
try {
    // Taken before the bytes: a write in between shows as a change, never hides one.
    const DiskStamp stamp = diskStampOf(path);
    const std::optional<QByteArray> bytes = readFileBytes(path);
    // A missing file is no error here and gives an empty script.
    OpenedScript script = bytes ? scriptFromBytes(*bytes) : OpenedScript();
    script.stamp = stamp;
    return script;
} catch (const std::bad_alloc&) {
    throw platform::EFOpenError(
        QCoreApplication::translate("files::ScriptFile", "Cannot open file %1: %2").arg(path, kOutOfMemory));
}

OpenedScript openScriptFile(const QString& path)
try {
    const DiskStamp stamp = diskStampOf(path);
    const std::optional<QByteArray> bytes = readFileBytes(path);
    // The bytes are read here rather than through readScriptFile, whose result is the same for a
    // missing file and one without sections; each has its own message here.
    if (!bytes)
        throw platform::EFOpenError(
            QCoreApplication::translate("files::ScriptFile", "Не удалось открыть скрипт %1: файл не найден.")
                .arg(path));
    OpenedScript script = scriptFromBytes(*bytes);
    if (script.loadedSectionCount == 0)
        throw platform::EFOpenError(
            QCoreApplication::translate("files::ScriptFile",
                                        "Не удалось открыть скрипт %1: в файле нет ни одного раздела.")
                .arg(path));
    script.stamp = stamp;
    return script;
} catch (const std::bad_alloc&) {
    throw platform::EFOpenError(
        QCoreApplication::translate("files::ScriptFile", "Не удалось открыть скрипт %1: не хватает памяти.").arg(path));
}

DiskStamp writeScriptFile(const QString& path, const ScriptRows& rows, const QString& picturePath)
try {
    // The message stays the same whatever failed; the reason goes with it as the details.
    const auto unableToWrite = [&](const QString& reason) {
        return platform::EIniFileException(
            QCoreApplication::translate("files::ScriptFile", "Unable to write to %1").arg(path), reason);
    };
    // The target is checked first, so that a pipe or a device is refused for what it is.
    AtomicFile file(path);
    // From here on a new file exists beside the target. Each throw below destroys the AtomicFile
    // uncommitted, which removes it.
    if (!file.open())
        throw unableToWrite(file.error());
    // Stays without a value when the file does not exist; the merge then starts from empty text
    // and writes every section anew.
    std::optional<QByteArray> present;
    try {
        present = readFileBytes(path);
    } catch (const platform::EFOpenError& error) {
        throw unableToWrite(error.message()); // what cannot be read cannot be updated without losing it
    }
    // The sink returns what write returned, so a false result means a failed write and
    // file.error() holds its reason.
    const bool merged = mergeScript(present ? QByteArrayView(*present) : QByteArrayView(), rows, picturePath,
                                    [&](QByteArrayView piece) { return file.write(piece.data(), size_t(piece.size())); });
    // After a failed merge commit is not called, so a partial file never replaces the target.
    if (!merged || !file.commit())
        throw unableToWrite(file.error());
    // Taken after the rename, so it describes the new file. Compared with an older stamp, this
    // very save would look like a change.
    return diskStampOf(path);
} catch (const std::bad_alloc&) {
    throw platform::EIniFileException(
        QCoreApplication::translate("files::ScriptFile", "Unable to write to %1: %2").arg(path, kOutOfMemory));
}

bool isRegularFile(const QString& path)
{
    struct stat status {};
    // Any failure of stat, such as a missing file or a folder on the way that may not be searched,
    // counts as no.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace files
