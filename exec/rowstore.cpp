/*
 * Packs script rows into one byte pool and decodes them on each read. A row is an offset in
 * offsets_; pool_ is only appended to, so an edit writes a new record and repoints the offset,
 * while the old bytes are counted in unused_. Rows typed in are encoded cell by cell, rows from a
 * file keep their bytes, and both end in the same appendRecord. Once enough bytes are unused,
 * dropUnusedSoon copies the live records to a new pool and rewrites every offset.
 */
#include "exec/rowstore.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Records no row points at are dropped when they pass this and are most of the pool.
constexpr qsizetype kUnusedWorthDropping = 1 << 20;

constexpr size_t kCells = 6;

size_t indexOf(Cell which)
{
    // Par1 gives 1 and Comment gives 5. Number would wrap round to a huge index, so callers must
    // not pass it.
    return size_t(which) - size_t(Cell::Command);
}

// Writes the length 7 bits at a time, lowest first, with the high bit set while more follow: 300
// becomes AC 02. Zero still takes one byte, which is why the loop tests at its end.
void putLength(QByteArray& pool, qsizetype length)
{
    auto rest = uint64_t(length);
    do {
        const auto low = uint8_t(rest & 0x7F);
        rest >>= 7;
        pool.append(char(rest != 0 ? low | 0x80 : low));
    } while (rest != 0);
}

// The reverse of putLength; it leaves at on the first byte after the length, where the cell's text
// begins.
qsizetype takeLength(const char*& at)
{
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = uint8_t(*at++);
        length |= uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return qsizetype(length);
    }
}

Command commandWordIn(QByteArrayView bytes)
{
    // The index of the word is cast to Command, so kCommandWords must stand in the enum's order.
    // The match is exact: other case or added spaces make it plain text.
    for (size_t i = 0; i < kCommandWords.size(); ++i)
        if (QLatin1StringView(bytes) == kCommandWords[i])
            return Command(i);
    return Command::None;
}

} // namespace

// The first byte: the command (None: its text is a cell like the others), how the command and the comment are
// kept; the second: how Par1..Par4 are kept. Then each kept cell's length and bytes, in cell order.
struct RowStore::Record {
    Command command = Command::None;
    std::array<Kept, kCells> kept{};
    std::array<QByteArrayView, kCells> bytes{};
    qsizetype size = 0;

    // The views in bytes point into the pool, so a Record holds only until the pool is next
    // changed.
    static Record read(const QByteArray& pool, uint32_t offset)
    {
        Record record;
        const char* const begin = pool.constData() + offset;
        const auto first = uint8_t(begin[0]);
        const auto second = uint8_t(begin[1]);
        // The command has four bits, so its value must stay below 16; more commands would need
        // another layout here and in appendRecord.
        record.command = Command(first & 0x0F);
        record.kept[0] = Kept((first >> 4) & 3);
        record.kept[5] = Kept(first >> 6);
        for (size_t i = 1; i < 5; ++i)
            record.kept[i] = Kept((second >> (2 * (i - 1))) & 3);
        const char* at = begin + 2;
        for (size_t i = 0; i < kCells; ++i) {
            if (record.kept[i] != Kept::Cp1251 && record.kept[i] != Kept::Utf8)
                continue;
            const qsizetype length = takeLength(at);
            record.bytes[i] = QByteArrayView(at, length);
            at += length;
        }
        record.size = at - begin;
        return record;
    }

    QString text(size_t index) const
    {
        // A known command is answered from its word, whatever kept[0] says.
        if (index == 0 && command != Command::None)
            return commandWord(command);
        switch (kept[index]) {
        case Kept::Empty: return QString();
        case Kept::Missing: return kMissingCell;
        case Kept::Cp1251: return platform::fromCp1251(bytes[index]);
        case Kept::Utf8: return QString::fromUtf8(bytes[index]);
        }
        return QString();
    }
};

RowStore::RowStore(const std::vector<ScriptRow>& rows)
{
    offsets_.reserve(qsizetype(rows.size()));
    for (const ScriptRow& row : rows)
        offsets_.append(appendRecord(row));
}

ScriptRow RowStore::operator[](size_t row) const
{
    const Record record = Record::read(pool_, offsets_[qsizetype(row)]);
    return {record.text(0), record.text(1), record.text(2), record.text(3), record.text(4), record.text(5)};
}

QString RowStore::cell(size_t row, Cell which) const
{
    return Record::read(pool_, offsets_[qsizetype(row)]).text(indexOf(which));
}

Command RowStore::command(size_t row) const
{
    return Record::read(pool_, offsets_[qsizetype(row)]).command;
}

std::vector<ScriptRow> RowStore::toVector() const
{
    std::vector<ScriptRow> rows;
    rows.reserve(size());
    for (size_t row = 0; row < size(); ++row)
        rows.push_back((*this)[row]);
    return rows;
}

void RowStore::insert(size_t position, const ScriptRow& row)
{
    offsets_.insert(qsizetype(position), appendRecord(row));
}

void RowStore::erase(size_t position)
{
    // The size is read from the record through its offset, so it must be taken before the offset
    // is removed.
    const qsizetype freed = recordSize(offsets_[qsizetype(position)]);
    offsets_.remove(qsizetype(position));
    dropUnusedSoon(freed);
}

void RowStore::setCell(size_t row, Cell which, const QString& text)
{
    // The whole row is decoded and encoded again, since a new text can change a cell's length, its
    // encoding or the row's command. If appendRecord throws, the offset still points at the old
    // record and the row is unchanged.
    ScriptRow changed = (*this)[row];
    *storedCell(changed, which) = text;
    const qsizetype freed = recordSize(offsets_[qsizetype(row)]);
    offsets_[qsizetype(row)] = appendRecord(changed);
    dropUnusedSoon(freed);
}

void RowStore::appendFromFile(const FileCells& cells, bool utf8)
{
    std::array<Kept, kCells> kept{};
    std::array<QByteArrayView, kCells> bytes{};
    for (size_t i = 0; i < kCells; ++i) {
        if (!cells[i]) {
            kept[i] = Kept::Missing;
        } else if (!cells[i]->isEmpty()) {
            kept[i] = utf8 ? Kept::Utf8 : Kept::Cp1251;
            bytes[i] = *cells[i];
        }
    }
    // Only plain command words are looked for, byte by byte, so the same test serves both
    // encodings.
    const Command command = cells[0] ? commandWordIn(*cells[0]) : Command::None;
    offsets_.append(appendRecord(command, kept, bytes));
}

void RowStore::reserveForFile(qsizetype fileBytes, qsizetype rows)
{
    // Offsets are 32 bits wide, so room beyond that could never be used.
    pool_.reserve(std::min<qsizetype>(fileBytes, std::numeric_limits<uint32_t>::max()));
    offsets_.reserve(rows);
}

void RowStore::squeeze()
{
    pool_.squeeze();
    offsets_.squeeze();
}

uint32_t RowStore::appendRecord(const ScriptRow& row)
{
    std::array<Kept, kCells> kept{};
    std::array<QByteArray, kCells> encoded;
    std::array<QByteArrayView, kCells> bytes{};
    const Command command = commandOf(row.command);
    // A known command skips cell 0: its word is not stored, and kept[0] stays Empty.
    for (size_t i = command == Command::None ? 0 : 1; i < kCells; ++i) {
        const QString& text = *storedCell(row, Cell(i + size_t(Cell::Command)));
        if (text.isEmpty())
            continue;
        if (text == kMissingCell) {
            kept[i] = Kept::Missing;
            continue;
        }
        // Whatever the code page cannot hold is kept as UTF-8, so that the table shows what was typed.
        encoded[i] = platform::toCp1251(text);
        kept[i] = Kept::Cp1251;
        // Encoding and decoding again shows whether the code page lost anything; only an identical
        // text stays in 8 bits.
        if (platform::fromCp1251(encoded[i]) != text) {
            encoded[i] = text.toUtf8();
            kept[i] = Kept::Utf8;
        }
        bytes[i] = encoded[i];
    }
    return appendRecord(command, kept, bytes);
}

uint32_t RowStore::appendRecord(Command command, const std::array<Kept, kCells>& kept,
                                const std::array<QByteArrayView, kCells>& bytes)
{
    // An upper bound: two head bytes, and for each cell its bytes plus 10, the most a 64-bit
    // length takes at 7 bits a byte. Checking it before the first append means a throw leaves the
    // pool untouched.
    qsizetype size = 2;
    for (const QByteArrayView cell : bytes)
        size += cell.size() + 10;
    if (pool_.size() + size > qsizetype(std::numeric_limits<uint32_t>::max()))
        throw std::length_error("script rows beyond 4 GiB");
    const auto offset = uint32_t(pool_.size());
    // Must mirror Record::read. With Par1 as Cp1251 (2), Par2 as Utf8 (3) and the other two empty,
    // the second byte is 2 | 3 << 2, or 0E.
    pool_.append(char(uint8_t(command) | uint8_t(kept[0]) << 4 | uint8_t(kept[5]) << 6));
    pool_.append(char(uint8_t(kept[1]) | uint8_t(kept[2]) << 2 | uint8_t(kept[3]) << 4 | uint8_t(kept[4]) << 6));
    for (size_t i = 0; i < kCells; ++i) {
        if (kept[i] != Kept::Cp1251 && kept[i] != Kept::Utf8)
            continue;
        putLength(pool_, bytes[i].size());
        pool_.append(bytes[i]);
    }
    return offset;
}

qsizetype RowStore::recordSize(uint32_t offset) const
{
    return Record::read(pool_, offset).size;
}

void RowStore::dropUnusedSoon(qsizetype freed)
{
    unused_ += freed;
    // Both limits must be reached: with 1 MiB unused a pool of 3 MiB stays, and at 1.5 MiB it is
    // rebuilt. The bytes copied are then no more than about those dropped, which keeps the cost of
    // many edits low.
    if (unused_ < kUnusedWorthDropping || unused_ < pool_.size() / 2)
        return;
    QByteArray kept;
    kept.reserve(pool_.size() - unused_);
    for (uint32_t& offset : offsets_) {
        const qsizetype size = recordSize(offset);
        const QByteArrayView record(pool_.constData() + offset, size);
        // The old offset was needed for the size and the view above; the new one is the end of the
        // new pool before the record is added.
        offset = uint32_t(kept.size());
        kept.append(record);
    }
    pool_ = std::move(kept);
    unused_ = 0;
}
