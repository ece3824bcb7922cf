/*
 * Checks how a picture's file name picks a reader and what loading then gives: an image, a null
 * image or one of several errors. Small helpers build PNG, BMP and GIF bytes by hand, because some
 * headers must claim sizes that no real image here has. The loading tests write such bytes into a
 * temporary folder through the fixture and pass the path to loadPictureFile. Failures are told
 * apart by exception type as well as by text, so an error of the wrong type fails a test even if
 * its message is right.
 */
#include "files/picture.h"
#include "platform/errors.h"
#include "tests/support/files.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using files::PictureFormat;

struct FormatCase {
    const char* path;
    PictureFormat format;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.path << '"';
}

class PictureExtension : public ::testing::TestWithParam<FormatCase> {};

// Only the text of the path matters: none of the files named in the table is created.
TEST_P(PictureExtension, ChoosesTheReader)
{
    EXPECT_EQ(files::pictureFormatOf(QString::fromUtf8(GetParam().path)), GetParam().format);
}

// The text after the last dot of the file name decides, in any letter case: "x.tar.gif" is a GIF,
// "a.png.txt" is nothing. A dot in a folder name does not count, a trailing space spoils the
// match, and ".png" counts although nothing stands before the dot.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureExtension,
    ::testing::Values(FormatCase{"/home/u/plan.bmp", PictureFormat::Bmp}, FormatCase{"PLAN.PNG", PictureFormat::Png},
                      FormatCase{"a.jpg", PictureFormat::Jpeg}, FormatCase{"a.JpEg", PictureFormat::Jpeg},
                      FormatCase{"a.gif", PictureFormat::Gif}, FormatCase{"x.tar.gif", PictureFormat::Gif},
                      FormatCase{".png", PictureFormat::Png}, FormatCase{"scan.tif", PictureFormat::None},
                      FormatCase{"noext", PictureFormat::None}, FormatCase{"/pics.png/board", PictureFormat::None},
                      FormatCase{"a.png.txt", PictureFormat::None}, FormatCase{"a.bmp ", PictureFormat::None},
                      FormatCase{"a.", PictureFormat::None}, FormatCase{"", PictureFormat::None}));

// The checksum that PNG readers verify for each chunk, computed bit by bit without a table. It
// starts from all ones and is inverted at the end; leaving out either step gives a value that
// readers reject.
uint32_t crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uint8_t(c);
        // The subtraction turns the lowest bit into a mask: 0 stays 0, and 1 becomes 0xFFFFFFFF.
        // The polynomial is therefore mixed in only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first, whatever the machine's own order: 3 becomes
// 00 00 00 03.
QByteArray bigEndian(uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// BMP stores the lowest byte first, so cutting the four bytes to size drops only the high ones: 24
// with size 2 becomes 18 00. The value must fit in the bytes kept.
QByteArray littleEndian(uint32_t value, int size = 4)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes.left(size);
}

// The length counts the data alone, while the checksum covers the type and the data. An empty
// chunk such as IEND thus has length 0 but still a checksum over its four letters.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(uint32_t(data.size())) + typed + bigEndian(crc32(typed));
}

// A PNG claiming the given size, with a few bytes of picture data: the reader knows the size from the
// header before it reaches the data.
QByteArray pngHeader(uint32_t width, uint32_t height)
{
    // The strings holding zero bytes are given with their length, because a QByteArray made from a
    // bare literal ends at the first zero.
    return QByteArray("\x89PNG\r\n\x1a\n")
           + pngChunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\0\0\0", 5))
           + pngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00", 5)) + pngChunk("IEND", QByteArray());
}

// Just the header of a 24-bit BMP, claiming the given size.
QByteArray bmpHeader(uint32_t width, uint32_t height)
{
    // 54 is the size of both headers: 14 bytes up to and including the offset of the pixels, then
    // the 40 bytes that begin with their own length. No pixels follow, so a caller that needs them
    // appends them.
    return QByteArray("BM") + littleEndian(54 + 3 * width * height) + littleEndian(0) + littleEndian(54)
           + littleEndian(40) + littleEndian(width) + littleEndian(height) + littleEndian(1, 2) + littleEndian(24, 2)
           + littleEndian(0) + littleEndian(0) + littleEndian(2835) + littleEndian(2835) + littleEndian(0)
           + littleEndian(0);
}

// A 1x1 GIF of two frames: red, then blue. Qt cannot write GIFs, so the bytes are spelled out.
QByteArray twoFrameGif()
{
    // Both frames share these blocks and differ only in their pixel data. The explicit lengths
    // keep the zero bytes.
    const QByteArray frameControl("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
    const QByteArray frameDescriptor("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + QByteArray("\xFF\x00\x00\x00\x00\xFF", 6)
           + QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19) + frameControl + frameDescriptor
           + QByteArray("\x02\x02\x44\x01\x00", 5) // pixel 0: red
           + frameControl + frameDescriptor + QByteArray("\x02\x02\x4C\x01\x00", 5) // pixel 1: blue
           + QByteArray("\x3B");
}

// A failed save is reported but does not stop the test, which then goes on with whatever bytes
// were written.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// The colour's alpha survives only in a format that has an alpha channel, so a transparent fill
// needs Format_ARGB32 instead of the default.
QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

class PictureLoading : public ::testing::Test {
protected:
    // Writes the bytes under the given name and returns the full path, ready for loadPictureFile.
    // The inner call needs its leading colons, since this member hides the global helper of the
    // same name.
    QString put(const char* name, const QByteArray& bytes)
    {
        const QString file = dir.filePath(QString::fromUtf8(name));
        ::put(file, bytes);
        return file;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Only the named error type is caught. An exception of an unrelated type leaves the function
    // and fails the test, and a load that succeeds is recorded as a failure with an empty message
    // returned.
    template <typename Error>
    QString messageOf(const QString& file)
    {
        try {
            files::loadPictureFile(file);
        } catch (const Error& error) {
            return error.message();
        }
        ADD_FAILURE() << "no error for " << file.toStdString();
        return {};
    }

    // Each test gets a new folder, and files put there stay until that test ends.
    QTemporaryDir dir;
};

TEST_F(PictureLoading, EachFormatLoadsAtItsNaturalSize)
{
    const QImage red = filled(3, 2, Qt::red);
    // JPEG does not keep colours exactly, so red is recognised by wide bounds instead of an equal
    // value.
    for (const auto& [name, format] : {std::pair{"plan.bmp", "BMP"}, std::pair{"plan.jpg", "JPG"},
                                       std::pair{"plan.jpeg", "JPG"}, std::pair{"PLAN.PNG", "PNG"}}) {
        const QImage loaded = files::loadPictureFile(put(name, encoded(red, format)));
        EXPECT_EQ(loaded.size(), QSize(3, 2)) << name;
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32) << name;
        const QColor pixel = loaded.pixelColor(1, 1);
        EXPECT_GT(pixel.red(), 200) << name;
        EXPECT_LT(pixel.blue(), 60) << name;
    }
}

TEST_F(PictureLoading, TransparencyIsKept)
{
    // The blue is fully transparent, so a loader that flattened the picture would return alpha 255
    // instead of 0.
    const QImage clear = filled(2, 2, QColor(0, 0, 255, 0), QImage::Format_ARGB32);
    const QImage loaded = files::loadPictureFile(put("glass.png", encoded(clear, "PNG")));
    EXPECT_EQ(loaded.format(), QImage::Format_ARGB32);
    EXPECT_EQ(loaded.pixelColor(0, 0).alpha(), 0);
}

TEST_F(PictureLoading, AnimatedGifGivesItsFirstFrame)
{
    const QString file = put("blink.gif", twoFrameGif());
    // If the reader saw only one frame, getting red below would not prove that the first of
    // several was chosen.
    ASSERT_EQ(QImageReader(file).imageCount(), 2) << "the test picture should be animated";
    const QImage loaded = files::loadPictureFile(file);
    ASSERT_EQ(loaded.size(), QSize(1, 1));
    EXPECT_EQ(loaded.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PictureLoading, ContentTheReaderRejectsIsAnInvalidPicture)
{
    const QByteArray png = encoded(filled(2, 2, Qt::green), "PNG");
    // The last entry is a valid PNG under a BMP name: the extension alone picks the reader, and
    // the content is not used to find a better one. The empty file is refused in the same way.
    for (const auto& [name, bytes] :
         {std::pair{"notes.bmp", QByteArray("just some text\n")}, std::pair{"notes.jpg", QByteArray("text")},
          std::pair{"notes.jpeg", QByteArray()}, std::pair{"notes.gif", QByteArray("GIF but not really")},
          std::pair{"really-a-png.bmp", png}}) {
        EXPECT_EQ(messageOf<platform::EInvalidGraphic>(put(name, bytes)),
                  QStringLiteral("Некорректный формат файла с картинкой."))
            << name;
    }
}

TEST_F(PictureLoading, BrokenPngGivesThePngReadersMessage)
{
    QByteArray damaged = encoded(filled(4, 4, Qt::blue), "PNG");
    // Four bytes skip the chunk's type and two more lead to the third byte of its data. XOR with a
    // non-zero value is certain to change that byte.
    const qsizetype data = damaged.indexOf("IDAT") + 6;
    damaged[data] = char(damaged[data] ^ 0x55); // the chunk's checksum no longer matches
    for (const auto& [name, bytes] : {std::pair{"damaged.png", damaged}, std::pair{"text.png", QByteArray("text")}}) {
        const QString file = put(name, bytes);
        try {
            files::loadPictureFile(file);
            ADD_FAILURE() << name << " loaded";
        } catch (const platform::EInvalidGraphic&) {
            // This handler comes before the general one so that the narrower error is reported
            // instead of being accepted there.
            ADD_FAILURE() << name << ": PNG errors are not of the invalid-picture kind";
        } catch (const platform::Exception& error) {
            const QString prefix = QStringLiteral("Invalid PNG image ") + file + QStringLiteral(": ");
            EXPECT_TRUE(error.message().startsWith(prefix)) << error.what();
            // The text must go on after the prefix, but the reader's own wording is left open.
            EXPECT_GT(error.message().size(), prefix.size()) << "the reader's reason is missing";
        }
    }
}

TEST_F(PictureLoading, MissingFileCannotBeOpened)
{
    const QString file = path("gone.png");
    EXPECT_EQ(messageOf<platform::EFOpenError>(file), QStringLiteral("Cannot open file ") + file);
}

TEST_F(PictureLoading, OnlyRegularFilesAreOpened)
{
    // All three names carry known picture extensions, so the refusal comes from the kind of file
    // and not from its name.
    const QString pipe = path("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = path("folder.bmp");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString device = path("zero.jpg");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(device).constData()), 0);
    // A pipe nobody writes to would block an open for reading, and /dev/zero never ends.
    for (const QString& file : {pipe, folder, device})
        EXPECT_EQ(messageOf<platform::EFOpenError>(file),
                  QStringLiteral("Cannot open file ") + file + QStringLiteral(". It is not a regular file."));
}

TEST_F(PictureLoading, UnreadableFileCannotBeOpened)
{
    const UnprivilegedFiles asUser(dir.path());
    if (!asUser.permissionsApply())
        GTEST_SKIP() << "root cannot give up its power over file permissions here";
    // The content is a valid picture, which leaves the missing read permission as the only reason
    // to fail.
    const QString file = put("secret.png", encoded(filled(1, 1, Qt::red), "PNG"));
    // 0200 lets the owner write but not read.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0200), 0);
    EXPECT_EQ(messageOf<platform::EFOpenError>(file), QStringLiteral("Cannot open file ") + file);
}

TEST_F(PictureLoading, UnknownExtensionLoadsNothingAndSaysNothing)
{
    // The bytes are a valid PNG, yet the name yields a null image. The two missing files raise no
    // open error either, so the extension is judged before the file is opened.
    EXPECT_TRUE(files::loadPictureFile(put("scan.tif", encoded(filled(2, 2, Qt::red), "PNG"))).isNull());
    EXPECT_TRUE(files::loadPictureFile(path("missing.tif")).isNull());
    EXPECT_TRUE(files::loadPictureFile(path("noext")).isNull());
}

TEST_F(PictureLoading, PicturesTooLargeToDecodeAreRefusedBeforeDecoding)
{
    // A 30000 x 1 picture needs only about 120 KB at four bytes a point, so those cases test the
    // limit on a side alone. The files hold next to no pixel data, so the size must be refused
    // from the header.
    for (const auto& [name, bytes] :
         {std::pair{"huge.png", pngHeader(100000, 100000)}, std::pair{"wide.png", pngHeader(30000, 1)},
          std::pair{"tall.png", pngHeader(1, 30000)}, std::pair{"tall.bmp", bmpHeader(1, 30000)},
          std::pair{"square.png", pngHeader(10000, 10000)}, std::pair{"wide.bmp", bmpHeader(30000, 1)},
          std::pair{"square.bmp", bmpHeader(10000, 10000)}}) {
        const QString message = messageOf<files::EPictureTooLarge>(put(name, bytes));
        EXPECT_TRUE(message.contains(QStringLiteral("слишком велика"))) << name << ": " << message.toStdString();
    }
    // Uses the file that the loop above left in the folder.
    EXPECT_TRUE(messageOf<files::EPictureTooLarge>(path("huge.png")).contains(QStringLiteral("100000 x 100000")));
    // The BMP reader itself refuses a header this large.
    EXPECT_THROW(files::loadPictureFile(put("huge.bmp", bmpHeader(100000, 100000))), platform::EInvalidGraphic);
}

TEST_F(PictureLoading, APictureWithinTheSideLimitButTooLargeInMemoryIsRefused)
{
    // 9000 x 8000 at four bytes a point is 288 MB, though neither side reaches the limit.
    const QString message = messageOf<files::EPictureTooLarge>(put("wide.png", pngHeader(9000, 8000)));
    EXPECT_TRUE(message.contains(QStringLiteral("9000 x 8000"))) << message.toStdString();
}

// A BMP stored top-down (negative height) tells its size only by decoding.
TEST_F(PictureLoading, TopDownBmpBeyondTheSideLimitIsRefused)
{
    // As a signed number the height is -2, meaning two rows stored from the top. A row of 30000
    // points takes 90000 bytes, already a multiple of four, so it needs no padding.
    const QByteArray topDown = bmpHeader(30000, uint32_t(-2)) + QByteArray(2 * 30000 * 3, '\0');
    EXPECT_TRUE(messageOf<files::EPictureTooLarge>(put("topdown.bmp", topDown)).contains(QStringLiteral("30000 x 2")));
    // Three points take 9 bytes, padded to 12 a row. This small file must load, which shows that a
    // negative height is not itself the reason for the refusal above.
    const QByteArray small = bmpHeader(3, uint32_t(-2)) + QByteArray(2 * 12, '\0');
    EXPECT_EQ(files::loadPictureFile(put("small.bmp", small)).size(), QSize(3, 2));
}

} // namespace
