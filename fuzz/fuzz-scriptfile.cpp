// The script file reader and writer: any file opens, saves over itself with each row section once, and its rows
// saved to a new file come back as the profile reader reads each cell.
#include "files/rowsections.h"
#include "files/scriptfile.h"
#include "fuzz/scratch.h"
#include "platform/errors.h"
#include "platform/cp1251.h"
#include "platform/inifile.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

// A value as it reads back once written.
QString readBack(const QString& value)
{
    platform::IniFile profile;
    profile.writeString(QStringLiteral("1"), QStringLiteral("Key"), value);
    return platform::IniFile::parse(profile.toBytes()).readString(QStringLiteral("1"), QStringLiteral("Key"), QString());
}

// Where the present file holds no row section above the script's last row, none twice and no UTF-8 mark, the
// one-pass save must give what the profile model's writes give.
bool modelWouldAgree(QByteArrayView bytes, const files::OpenedScript& script)
{
    if (bytes.startsWith(files::kUtf8Mark) || !script.repeatedSections.isEmpty())
        return false;
    for (const QString& name : platform::IniFile::parse(bytes.toByteArray()).readSections())
        if (const auto number = files::rowNumberOf(platform::toCp1251(name)); number && *number > script.rows.size())
            return false;
    return true;
}

QByteArray savedByTheModel(QByteArrayView bytes, const files::OpenedScript& script, const QString& picture)
{
    platform::IniFile profile = platform::IniFile::parse(bytes.toByteArray());
    for (int row = 0; row < script.rowCount(); ++row)
        for (size_t key = 0; key < files::kRowKeys.size(); ++key)
            profile.writeString(QString::number(row + 1), files::kRowKeys[key], script.cell(row, files::kStoredCells[key]));
    profile.writeString(files::kImageSection, files::kLoadFileKey, picture);
    return profile.toBytes();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString opened = fuzz::scratchFile("opened.par");
    const QString fresh = fuzz::scratchFile("fresh.par");
    fuzz::writeScratchFile(opened, data, size);
    QFile::remove(fresh);
    try {
        const files::OpenedScript script = files::readScriptFile(opened);
        const QString picture = script.imagePaths.value(0);
        const QByteArrayView bytes(data, qsizetype(size));
        files::writeScriptFile(opened, script, picture);
        if (modelWouldAgree(bytes, script) && contentOf(opened) != savedByTheModel(bytes, script, picture))
            std::abort();
        // Saved, every row section stands once; only the picture's section may still be repeated.
        for (const QString& repeated : files::readScriptFile(opened).repeatedSections)
            if (repeated != QStringLiteral("Image"))
                std::abort();

        files::writeScriptFile(fresh, script, picture);
        const files::OpenedScript again = files::readScriptFile(fresh);
        if (again.rows.size() != script.rows.size() || again.imagePaths != QStringList{readBack(picture)})
            std::abort();
        for (size_t row = 0; row < script.rows.size(); ++row)
            for (const Cell cell : {Cell::Command, Cell::Par1, Cell::Par2, Cell::Par3, Cell::Par4, Cell::Comment})
                if (again.cell(int(row), cell) != readBack(script.cell(int(row), cell)))
                    std::abort();
    } catch (const platform::Exception&) {
        std::abort(); // a regular file of ours must open and save
    }
    return 0;
}
