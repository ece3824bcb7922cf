// The picture loader: any file under any of the four extensions gives a picture within the limits or one of
// the documented errors.
#include "files/picture.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folder;
const char* const kNames[] = {"picture.bmp", "picture.jpg", "picture.gif", "picture.png"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv); // the JPEG and GIF readers are plugins
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-picture-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
    return 0;
}

// The first byte chooses the extension, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString path = QString::fromStdString(folder + '/' + kNames[data[0] % 4]);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1)) != qint64(size - 1))
        std::abort();
    file.close();
    try {
        const QImage picture = files::loadPictureFile(path);
        if (picture.isNull() || picture.width() > files::kMaxPictureSide || picture.height() > files::kMaxPictureSide)
            std::abort();
    } catch (const platform::Exception&) {
        // refused with its message, as it should be
    }
    return 0;
}
