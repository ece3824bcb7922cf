// The picture loader: any file under any of the four extensions gives a picture within the limits or one of
// the documented errors.
#include "files/picture.h"
#include "fuzz/scratch.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const char* const kNames[] = {"picture.bmp", "picture.jpg", "picture.gif", "picture.png"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv); // the JPEG and GIF readers are plugins
    return 0;
}

// The first byte chooses the extension, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString path = fuzz::scratchFile(kNames[data[0] % 4]);
    fuzz::writeScratchFile(path, data + 1, size - 1);
    try {
        const QImage picture = files::loadPictureFile(path);
        if (picture.isNull() || picture.width() > files::kMaxPictureSide || picture.height() > files::kMaxPictureSide)
            std::abort();
    } catch (const platform::Exception&) {
        // refused with its message, as it should be
    }
    return 0;
}
