#pragma once
// Cuts a client's byte stream into request lines. A line over the limit is reported once and the rest of it,
// up to its newline, is dropped, so the next line reads normally.
#include "control/protocol.h"

#include <QByteArray>

#include <optional>

namespace control {

struct ReadLine {
    QByteArray text; // without the newline (and a carriage return before it)
    bool tooLong = false;
};

class LineReader {
public:
    explicit LineReader(qsizetype maxBytes = kMaxLineBytes) : maxBytes_(maxBytes) {}

    void append(const QByteArray& bytes) { pending_.append(bytes); }
    // The next complete line, or nothing until more bytes come. Blank lines are skipped.
    std::optional<ReadLine> next();

private:
    qsizetype maxBytes_;
    QByteArray pending_;
    bool discarding_ = false;
};

} // namespace control
