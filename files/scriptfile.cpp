#include "files/scriptfile.h"

#include "files/diskfile.h"
#include "files/outofmemory.h"
#include "platform/cp1251.h"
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

// The stored cells in the order they are written.
constexpr std::array<Cell, 6> kStoredCells{Cell::Command, Cell::Par1, Cell::Par2, Cell::Par3, Cell::Par4, Cell::Comment};
const std::array<QString, 6> kKeys{QStringLiteral("Command"), QStringLiteral("Par1"), QStringLiteral("Par2"),
                                   QStringLiteral("Par3"), QStringLiteral("Par4"), QStringLiteral("Comment")};

// The section being read: a row's cells, or an Image section's path; the first of equal keys counts.
struct SectionBeingRead {
    bool image = false;
    RowStore::FileCells cells;
    std::optional<QByteArrayView> loadFile;

    void take(const platform::ProfileLine& line)
    {
        if (image) {
            if (!loadFile && platform::sameProfileName(line.name, kLoadFileKey))
                loadFile = line.value();
            return;
        }
        for (size_t key = 0; key < kKeys.size(); ++key)
            if (!cells[key] && platform::sameProfileName(line.name, kKeys[key]))
                cells[key] = line.value();
    }

    void endInto(OpenedScript& script) const
    {
        if (!image) {
            script.rows.appendFromFile(cells);
            return;
        }
        // A path like the one before shares its text.
        const QString path = loadFile ? platform::fromCp1251(*loadFile) : kMissingCell;
        script.imagePaths.append(!script.imagePaths.isEmpty() && script.imagePaths.back() == path
                                     ? script.imagePaths.back()
                                     : path);
    }
};

OpenedScript scriptFromBytes(QByteArrayView bytes)
{
    OpenedScript script;
    // Every header holds a "[".
    script.rows.reserveForFile(bytes.size(), bytes.count('['));
    std::optional<SectionBeingRead> section; // none before the first header
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const platform::ProfileLine line = platform::nextProfileLine(bytes, pos);
        if (line.kind == platform::ProfileLine::Kind::Header) {
            // Each section reads its own keys, so two sections of the same name give two different rows.
            if (section)
                section->endInto(script);
            section.emplace();
            section->image = QLatin1StringView(line.name) == kImageSection;
            ++script.loadedSectionCount;
        } else if (line.kind == platform::ProfileLine::Kind::Key && section) {
            section->take(line);
        }
    }
    if (section)
        section->endInto(script);
    script.rows.squeeze();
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
    return which == Cell::Number ? QString::number(row + 1) : rows.cell(size_t(row), which);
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
    platform::IniFile profile = present ? platform::IniFile::parse(std::move(*present)) : platform::IniFile();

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
