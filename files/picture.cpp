/*
 * Loads a picture: the extension picks the decoder, the path is opened only if it names a regular
 * file, and the result is brought to one of two 32-bit formats. The size is checked before
 * decoding when the reader can tell it, and again on the decoded image. Failures leave as
 * exceptions, and the open file is closed when the load ends either way.
 */
#include "files/picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// The names are the ones Qt's image readers go by. None is turned away by loadPictureFile before
// it gets here.
const char* readerFormat(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Png: return "png";
    case PictureFormat::None: break;
    }
    return "";
}

platform::EFOpenError cannotOpen(const QString& path)
{
    return platform::EFOpenError(QCoreApplication::translate("files::Picture", "Cannot open file %1").arg(path));
}

platform::EFOpenError notRegular(const QString& path)
{
    return platform::EFOpenError(
        QCoreApplication::translate("files::Picture", "Cannot open file %1. It is not a regular file.").arg(path));
}

// The path may come from a script file someone else wrote: look before opening, so that a pipe or a device
// is never opened, and look again at what was opened.
void openRegularFile(const QString& path, QFile& file)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        throw cannotOpen(path);
    if (!S_ISREG(status.st_mode))
        throw notRegular(path);
    // Should a pipe take the file's place after the check above, the non-blocking open returns at
    // once instead of waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannotOpen(path);
    // The path may name something else by now; the descriptor tells what was really opened.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw notRegular(path);
    }
    // Once this succeeds the QFile owns the descriptor and closes it; on the failing ways it has
    // to be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotOpen(path);
    }
}

bool tooLarge(QSize size)
{
    // Both limits count: 20000 x 3000 takes 240000000 bytes and passes, while 10000 x 10000 takes
    // 400000000 and is refused although each side is allowed.
    return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
           || int64_t(size.width()) * size.height() * 4 > kMaxPictureBytes;
}

void refuseIfTooLarge(const QString& path, QSize size)
{
    if (tooLarge(size))
        throw EPictureTooLarge(QCoreApplication::translate("files::Picture",
                                                           "Картинка %1 слишком велика: %2 x %3 точек. "
                                                           "Загружаются картинки не больше %4 x %4 точек "
                                                           "и %5 МБ в памяти.")
                                   .arg(path)
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(kMaxPictureSide)
                                   .arg(kMaxPictureBytes / (1024 * 1024)));
}

} // namespace

PictureFormat pictureFormatOf(const QString& path)
{
    // Without a "/" lastIndexOf gives -1, so the slice starts at 0 and takes the whole path.
    // Cutting the folders off first keeps "/a.b/pic" from finding its dot in the folder name.
    const QStringView name = QStringView(path).sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return PictureFormat::None;
    const QStringView extension = name.sliced(dot);
    const auto is = [&](const char* known) { return extension.compare(QLatin1String(known), Qt::CaseInsensitive) == 0; };
    if (is(".bmp"))
        return PictureFormat::Bmp;
    if (is(".jpg") || is(".jpeg"))
        return PictureFormat::Jpeg;
    if (is(".gif"))
        return PictureFormat::Gif;
    if (is(".png"))
        return PictureFormat::Png;
    return PictureFormat::None;
}

QImage loadPictureFile(const QString& path)
{
    const PictureFormat format = pictureFormatOf(path);
    if (format == PictureFormat::None)
        return {};
    QFile file;
    openRegularFile(path, file);

    QImageReader reader(&file, readerFormat(format));
    reader.setAutoDetectImageFormat(false); // the extension decides, as it names the reader
    // Qt counts this limit in megabytes, so the byte limit comes out as 256.
    reader.setAllocationLimit(int(kMaxPictureBytes / (1024 * 1024)));
    // Before decoding where the reader knows the size; some (a BMP stored top-down) only tell by decoding.
    if (const QSize size = reader.size(); size.isValid())
        refuseIfTooLarge(path, size);
    QImage image;
    if (!reader.read(&image)) {
        // Only PNG passes on the reader's own reason; the other formats share one fixed text.
        if (format == PictureFormat::Png)
            throw platform::Exception(QCoreApplication::translate("files::Picture", "Invalid PNG image %1: %2")
                                          .arg(path, reader.errorString()));
        throw platform::EInvalidGraphic(
            QCoreApplication::translate("files::Picture", "Некорректный формат файла с картинкой."));
    }
    // Catches the pictures whose size the reader could not give before decoding.
    refuseIfTooLarge(path, image.size());
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace files
