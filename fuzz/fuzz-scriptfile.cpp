// The script file reader and writer: any file opens, saves over itself, and its rows saved to a new file come
// back as the profile reader reads each cell.
#include "files/scriptfile.h"
#include "fuzz/scratch.h"
#include "platform/errors.h"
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
        files::writeScriptFile(opened, script, picture);
        files::readScriptFile(opened);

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
