#include "files/scriptfile.h"

#include "files/diskfile.h"
#include "files/outofmemory.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QFile>

#include <array>
#include <new>
#include <sys/stat.h>

namespace files {

namespace {

const QString kImageSection = QStringLiteral("Image");
const QString kLoadFileKey = QStringLiteral("LoadFile");
const QString kMissing = QStringLiteral("none");

// The stored cells in the order they are written.
constexpr std::array<Cell, 6> kStoredCells{Cell::Command, Cell::Par1, Cell::Par2, Cell::Par3, Cell::Par4, Cell::Comment};
const std::array<QString, 6> kKeys{QStringLiteral("Command"), QStringLiteral("Par1"), QStringLiteral("Par2"),
                                   QStringLiteral("Par3"), QStringLiteral("Par4"), QStringLiteral("Comment")};

OpenedScript scriptFromBytes(const QByteArray& bytes)
{
    OpenedScript script;
    const platform::IniFile profile = platform::IniFile::parse(bytes);
    const QStringList sections = profile.readSections();
    script.loadedSectionCount = int32_t(sections.size());
    script.rows.reserve(size_t(sections.size()));
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // Each section reads its own keys, so two sections of the same name give two different rows.
        if (sections[i] == kImageSection) {
            script.imagePaths.append(profile.readString(i, kLoadFileKey, kMissing));
            continue;
        }
        const auto read = [&](int key) { return profile.readString(i, kKeys[size_t(key)], kMissing); };
        script.rows.push_back({read(0), read(1), read(2), read(3), read(4), read(5)});
    }
    return script;
}

} // namespace

std::optional<QString> OpenedScript::pictureToShow() const
{
    for (auto path = imagePaths.crbegin(); path != imagePaths.crend(); ++path)
        if (isRegularFile(*path))
            return *path;
    return std::nullopt;
}

QString OpenedScript::cell(int row, Cell which) const
{
    return cellOf(rows[size_t(row)], row, which);
}

OpenedScript readScriptFile(const QString& path)
try {
    const std::optional<QByteArray> bytes = readFileBytes(path);
    return bytes ? scriptFromBytes(*bytes) : OpenedScript();
} catch (const std::bad_alloc&) {
    throw platform::EFOpenError(QStringLiteral("Cannot open file %1: %2").arg(path, kOutOfMemory));
}

OpenedScript openScriptFile(const QString& path)
try {
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        throw platform::EFOpenError(QStringLiteral("Не удалось открыть скрипт %1: файл не найден.").arg(path));
    OpenedScript script = scriptFromBytes(*bytes);
    if (script.loadedSectionCount == 0)
        throw platform::EFOpenError(
            QStringLiteral("Не удалось открыть скрипт %1: в файле нет ни одного раздела.").arg(path));
    return script;
} catch (const std::bad_alloc&) {
    throw platform::EFOpenError(QStringLiteral("Не удалось открыть скрипт %1: не хватает памяти.").arg(path));
}

void writeScriptFile(const QString& path, const ScriptRows& rows, const QString& picturePath,
                     int32_t loadedSectionCount)
try {
    const platform::EIniFileException unableToWrite(QStringLiteral("Unable to write to %1").arg(path));
    std::optional<QByteArray> present;
    try {
        present = readFileBytes(path);
    } catch (const platform::EFOpenError&) {
        throw unableToWrite; // what cannot be read cannot be updated without losing it
    }
    platform::IniFile profile = present ? platform::IniFile::parse(*present) : platform::IniFile();

    const int count = rows.rowCount();
    for (int row = 0; row < count; ++row) {
        const QString section = QString::number(row + 1);
        for (size_t key = 0; key < kKeys.size(); ++key)
            profile.writeString(section, kKeys[key], rows.cell(row, kStoredCells[key]));
    }
    profile.writeString(kImageSection, kLoadFileKey, picturePath);
    for (int64_t leftOver = int64_t(count) + 1; leftOver <= loadedSectionCount; ++leftOver)
        profile.eraseSection(QString::number(leftOver));

    if (!replaceFileAtomically(path, profile.toBytes()))
        throw unableToWrite;
} catch (const std::bad_alloc&) {
    throw platform::EIniFileException(QStringLiteral("Unable to write to %1: %2").arg(path, kOutOfMemory));
}

bool isRegularFile(const QString& path)
{
    struct stat status {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace files
