#pragma once
// What the script file reader and the save agree on: the row keys, which sections are row sections by number,
// the UTF-8 mark, and which section names a file repeats.
#include "exec/rows.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace files {

inline const QString kImageSection = QStringLiteral("Image");
inline const QString kLoadFileKey = QStringLiteral("LoadFile");

// The stored cells in the order they are written, and their keys.
inline constexpr std::array<Cell, 6> kStoredCells{Cell::Command, Cell::Par1, Cell::Par2,
                                                  Cell::Par3,    Cell::Par4, Cell::Comment};
inline const std::array<QString, 6> kRowKeys{QStringLiteral("Command"), QStringLiteral("Par1"),
                                             QStringLiteral("Par2"),    QStringLiteral("Par3"),
                                             QStringLiteral("Par4"),    QStringLiteral("Comment")};

// A file that starts with it was written as UTF-8 (by a text editor, say): it is read and updated as UTF-8.
inline constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

// Numbers beyond this many digits are above any row count.
inline constexpr uint64_t kHugeRowNumber = UINT64_MAX;

// The row number a section name is written as by the save ("1", "2", …: digits, no leading zero); a longer
// number than 18 digits gives kHugeRowNumber. Nothing for any other name.
std::optional<uint64_t> rowNumberOf(QByteArrayView name);

// The section the save writes the picture into: "Image" in any letter case, as the profile rules find it.
bool isImageSectionName(QByteArrayView name);

// Collects the names, among those the save writes (row numbers and Image), that stand more than once in a file,
// with little memory whatever the file: a bit a section for numbers up to the count of sections.
class RepeatedSections {
public:
    // At most this many names are kept; more says there were others.
    static constexpr qsizetype kNamed = 5;

    explicit RepeatedSections(qsizetype sectionBound) : seenNumbers_(size_t(sectionBound) + 1) {}
    void see(QByteArrayView name);
    // The repeated names, the numbers beyond the bound last; call once, after the last see.
    QStringList takeNames(bool& more);

private:
    void note(const QString& name);

    std::vector<bool> seenNumbers_;
    std::vector<uint64_t> largeNumbers_;
    int imageSections_ = 0;
    QStringList names_;
    bool more_ = false;
};

} // namespace files
