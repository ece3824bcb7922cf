// The profile (INI) reader: whatever the bytes, it gives them back unchanged, and a write lands where a
// second reading finds it.
#include "platform/inifile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    platform::IniFile profile = platform::IniFile::parse(bytes.toByteArray());
    if (profile.toBytes() != bytes)
        std::abort();

    const QStringList sections = profile.readSections();
    // Sections are read by index, so one whose name is repeated is checked too. The key's case
    // must not matter, and a key missing under both spellings gives the same default twice.
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (profile.readString(i, QStringLiteral("Command"), QStringLiteral("none"))
            != profile.readString(i, QStringLiteral("COMMAND"), QStringLiteral("none")))
            std::abort();

    // The erased section may itself be "1" or "Image", so the writes below must also work when
    // their section has just gone.
    if (!sections.isEmpty())
        profile.eraseSection(sections.front());
    profile.writeString(QStringLiteral("1"), QStringLiteral("Command"), QStringLiteral("STOP"));
    profile.writeString(QStringLiteral("Image"), QStringLiteral("LoadFile"), QString());
    const platform::IniFile reread = platform::IniFile::parse(profile.toBytes());
    // The default "none" tells an empty value that was stored from a key that was lost.
    if (reread.readString(QStringLiteral("1"), QStringLiteral("Command"), QString()) != QStringLiteral("STOP")
        || reread.readString(QStringLiteral("Image"), QStringLiteral("LoadFile"), QStringLiteral("none")) != QString())
        std::abort();
    return 0;
}
