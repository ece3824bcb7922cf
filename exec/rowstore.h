#pragma once
// Script rows kept compactly, for scripts of a million rows: a command word is kept as its Command and shares
// the word's text, the other cells as 8-bit text in one pool, decoded when read. Each row is a 32-bit offset
// into the pool; its record there is two bytes that say how each cell is kept, then the kept cells' bytes.
#include "exec/rows.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class RowStore {
public:
    RowStore() = default;
    // Not explicit: the editor and the tests hand rows over as a vector.
    RowStore(const std::vector<ScriptRow>& rows);
    RowStore(std::initializer_list<ScriptRow> rows) : RowStore(std::vector<ScriptRow>(rows)) {}

    size_t size() const { return size_t(offsets_.size()); }
    bool empty() const { return offsets_.isEmpty(); }
    ScriptRow operator[](size_t row) const;
    // which is a stored cell, not the number.
    QString cell(size_t row, Cell which) const;
    Command command(size_t row) const;
    std::vector<ScriptRow> toVector() const;

    void push_back(const ScriptRow& row) { insert(size(), row); }
    void insert(size_t position, const ScriptRow& row);
    void erase(size_t position);
    void setCell(size_t row, Cell which, const QString& text);

    // A row read from a file: each stored cell's bytes as they stand there, in code page 1251 or, for a file
    // marked as UTF-8, in UTF-8; or nothing when its key is missing (it then reads "none").
    using FileCells = std::array<std::optional<QByteArrayView>, 6>;
    void appendFromFile(const FileCells& cells, bool utf8 = false);
    // Before reading a file of fileBytes with at most rows sections: its records never take more than the file,
    // and what stays unused is never touched, so costs no memory. squeeze() gives the unused part back.
    void reserveForFile(qsizetype fileBytes, qsizetype rows);
    void squeeze();

    // The memory the rows hold, with what the containers have reserved.
    size_t bytesHeld() const { return size_t(pool_.capacity()) + size_t(offsets_.capacity()) * sizeof(uint32_t); }

    friend bool operator==(const RowStore& a, const RowStore& b) { return a.toVector() == b.toVector(); }
    friend bool operator==(const RowStore& a, const std::vector<ScriptRow>& b) { return a.toVector() == b; }

private:
    // How a cell is kept: 2 bits each.
    enum class Kept : uint8_t { Empty, Missing, Cp1251, Utf8 };
    // A record as read back from the pool.
    struct Record;

    // Encodes the row at the pool's end and gives its offset; throws std::length_error past 4 GiB of records.
    uint32_t appendRecord(const ScriptRow& row);
    uint32_t appendRecord(Command command, const std::array<Kept, 6>& kept,
                          const std::array<QByteArrayView, 6>& bytes);
    qsizetype recordSize(uint32_t offset) const;
    // Drops records no row points at once they are most of the pool.
    void dropUnusedSoon(qsizetype freed);

    QByteArray pool_;
    QList<uint32_t> offsets_;
    qsizetype unused_ = 0;
};
