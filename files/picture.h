#pragma once
// Reading the circuit picture from a BMP, JPEG, GIF or PNG file into a plain bitmap.
#include "platform/errors.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace files {

enum class PictureFormat { None, Bmp, Jpeg, Gif, Png };

// By the text from the last "." of the path's last component, letter case ignored: ".bmp", ".jpg" or ".jpeg",
// ".gif", ".png"; anything else (no dot included) is None.
PictureFormat pictureFormatOf(const QString& path);

// Pictures larger than this are refused, before they are decoded where the reader can tell their size.
inline constexpr int kMaxPictureSide = 20000;
inline constexpr int64_t kMaxPictureBytes = int64_t(256) * 1024 * 1024; // 32-bit pixels

class EPictureTooLarge : public platform::Exception {
    using Exception::Exception;
};

// The picture, decoded with the reader its extension names and converted to RGB32 (ARGB32 when it has
// transparency); a GIF gives its first frame. An unknown extension gives an empty image and reads nothing.
// Throws:
// - platform::EFOpenError "Cannot open file <path>" when it cannot be opened, or is no regular file (a pipe
//   or a device is never opened for reading, so it cannot hang the program);
// - platform::EInvalidGraphic "Некорректный формат файла с картинкой." when a BMP, JPEG or GIF reader rejects
//   the content (the caller shows it in a message box captioned "Ошибка");
// - platform::Exception with the PNG reader's own message when it rejects the content;
// - EPictureTooLarge when the picture is larger than the limits above.
QImage loadPictureFile(const QString& path);

} // namespace files
