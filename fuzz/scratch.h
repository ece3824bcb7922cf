#pragma once
// The files a fuzz target reads its inputs from live in a folder of its own, removed when the target ends.
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// In a folder made on the first call, in the temporary folder.
inline QString scratchFile(const char* name)
{
    static const struct Folder {
        Folder()
        {
            path = (std::filesystem::temp_directory_path() / "lpt-fuzz-XXXXXX").string();
            if (!mkdtemp(path.data()))
                std::abort();
        }
        ~Folder() { std::filesystem::remove_all(path); }
        std::string path;
    } folder;
    return QString::fromStdString(folder.path + '/' + name);
}

inline void writeScratchFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

} // namespace fuzz
