/*
 * Bytes gather in pending_ until a newline completes a line, and an overlong line gives one
 * tooLong result whether or not its newline has come.
 */
#include "control/linereader.h"

namespace control {

std::optional<ReadLine> LineReader::next()
{
    for (;;) {
        const qsizetype newline = pending_.indexOf('\n');
        if (discarding_) {
            if (newline < 0) {
                pending_.clear();
                return std::nullopt;
            }
            pending_.remove(0, newline + 1);
            discarding_ = false;
            continue;
        }
        if (newline < 0) {
            // With a limit of 10, ten bytes without a newline wait; an eleventh reports the line
            // at once instead of storing more of it.
            if (pending_.size() <= maxBytes_)
                return std::nullopt;
            pending_.clear();
            discarding_ = true;
            return ReadLine{{}, true};
        }
        if (newline > maxBytes_) {
            pending_.remove(0, newline + 1);
            return ReadLine{{}, true};
        }
        QByteArray line = pending_.left(newline);
        pending_.remove(0, newline + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            return ReadLine{line, false};
    }
}

} // namespace control
