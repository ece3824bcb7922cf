#include "diagram/traceimage.h"

#include "diagram/look.h"
#include "port/portlines.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace diagram {

namespace {

// What the span's lines did on their pins: an inverted line was low somewhere where its bit was high somewhere.
PortRecorder::Span onPins(const PortRecorder::Span& span)
{
    constexpr uint32_t inverted = portlines::kInvertedOnPins;
    return {(span.all & ~inverted) | (~span.any & inverted), (span.any & ~inverted) | (~span.all & inverted)};
}

} // namespace

void TraceImage::update(const TimeWindow& window, int columns, int height, int scale)
{
    const int64_t now = recording_.now();
    const int64_t nsPerPixel = window.nsPerPixel();
    const bool sameScale = int(columns_.size()) == columns && image_.height() == height * scale && scale_ == scale
                           && window_.nsPerPixel() == nsPerPixel
                           && (window.startNs() - window_.startNs()) % nsPerPixel == 0;
    const int64_t shift = sameScale ? (window.startNs() - window_.startNs()) / nsPerPixel : columns;
    window_ = window;
    if (std::abs(shift) >= columns) {
        scale_ = scale;
        image_ = QImage(columns * scale, height * scale, QImage::Format_RGB32);
        image_.setDevicePixelRatio(scale);
        origin_ = 0;
        columns_.assign(size_t(columns), Column{});
        drawColumns(0, columns);
    } else {
        // The columns that stay stay where they are in the picture: only where the window's first column is
        // moves. Those that come in are drawn below.
        const int keep = columns - int(std::abs(shift));
        const int from = shift > 0 ? int(shift) : 0;
        const int to = shift > 0 ? 0 : int(-shift);
        origin_ = int((origin_ + shift % columns + columns) % columns);
        std::memmove(columns_.data() + to, columns_.data() + from, size_t(keep) * sizeof(Column));
        if (shift > 0)
            drawColumns(keep, columns);
        else if (shift < 0)
            drawColumns(0, int(-shift));
        // Moments stored since the last frame are all at or after its time; moments that fell off (or were
        // cleared) are all before the oldest one left.
        drawColumns(window.columnOf(drawnNow_), columns);
        if (recording_.first() != drawnFirst_) {
            const int64_t oldest = recording_.empty() ? now : recording_.timeAt(recording_.first());
            drawColumns(0, std::min(columns, window.columnOf(oldest) + 1));
        }
    }
    drawnNow_ = now;
    drawnFirst_ = recording_.first();
}

uint32_t TraceImage::steadyLines() const
{
    // Per column, the lines drawn high somewhere and those drawn low somewhere; an unknown line is drawn nowhere.
    uint32_t highAll = portlines::kLevels, highAny = 0, lowAll = portlines::kLevels, lowAny = 0;
    for (const Column& column : columns_) {
        uint32_t drawn = 0;
        if (!column.empty)
            for (int line = 0; line < portlines::kCount; ++line)
                drawn |= portlines::known(column.span.any, line) ? 1u << line : 0;
        const uint32_t high = column.span.any & drawn;
        const uint32_t low = ~column.span.all & drawn;
        highAll &= high;
        highAny |= high;
        lowAll &= low;
        lowAny |= low;
    }
    return ~((highAll ^ highAny) | (lowAll ^ lowAny)) & portlines::kLevels;
}

void TraceImage::paint(QPainter& painter, const QPoint& at, const QRect& part) const
{
    const int columns = int(columns_.size());
    const QRect shown = part.intersected(QRect(0, 0, columns, image_.height() / scale_));
    // The window's columns from origin_ to the picture's right edge, then from its left edge on.
    const int firstRun = std::min(shown.right() + 1, columns - origin_);
    auto run = [&](int from, int to, int imageColumn) {
        if (from < to)
            painter.drawImage(QRect(at.x() + from, at.y() + shown.top(), to - from, shown.height()), image_,
                              QRect(imageColumn * scale_, shown.top() * scale_, (to - from) * scale_, shown.height() * scale_));
    };
    run(shown.left(), firstRun, shown.left() + origin_);
    run(std::max(shown.left(), firstRun), shown.right() + 1, std::max(shown.left(), firstRun) + origin_ - columns);
}

void TraceImage::drawColumns(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, int(columns_.size()));
    if (from >= to)
        return;
    clearColumns(from, to);
    const int64_t now = recording_.now();
    const uint64_t first = recording_.first();
    uint64_t next = recording_.lowerBound(window_.columnStart(from));
    for (int x = from; x < to; ++x) {
        Column& column = columns_[size_t(x)];
        column = Column{};
        if (window_.columnStart(x) <= now) { // nothing has happened later than now
            const uint64_t begin = next;
            next = recording_.lowerBound(window_.columnStart(x + 1));
            // The moment before the column holds the lines the column starts with.
            const uint64_t since = begin > first ? begin - 1 : begin;
            if (since != next)
                column = {onPins(recording_.span(since, next)), false};
        }
        drawColumn(x);
    }
}

// The background under the window's columns from..to, row by row: a column at a time would touch a cache line
// for every pixel.
void TraceImage::clearColumns(int from, int to)
{
    const int columns = int(columns_.size());
    const int stride = int(image_.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<uint32_t*>(image_.bits());
    const uint32_t background = look::kBackground.rgb();
    // Where the window's first column is, the picture wraps: at most two runs of its columns.
    const int start = (from + origin_) % columns;
    const int firstRun = std::min(to - from, columns - start);
    for (const auto& [column, count] : {std::pair{start, firstRun}, std::pair{0, to - from - firstRun}}) {
        if (count == 0)
            continue;
        for (int y = 0; y < image_.height(); ++y)
            std::fill_n(pixels + y * stride + column * scale_, count * scale_, background);
    }
}

// One column of pixels over its background: each known line at its level, or across both levels where it
// changed; the bus as two rails, closed where its byte changes.
void TraceImage::drawColumn(int x)
{
    const Column& column = columns_[size_t(x)];
    const int scale = scale_;
    const int stride = int(image_.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<uint32_t*>(image_.bits()) + (x + origin_) % int(columns_.size()) * scale;
    // Logical rows top..bottom of this column, each scale × scale device pixels.
    auto vertical = [&](int top, int bottom, uint32_t colour) {
        for (int y = top * scale; y < (bottom + 1) * scale; ++y)
            std::fill_n(pixels + y * stride, scale, colour);
    };
    if (column.empty)
        return;
    const PortRecorder::Span& span = column.span;
    if (span.all & portlines::kDataKnown) {
        const int top = look::kLevelInset;
        const int bottom = look::kRowHeight - look::kLevelInset;
        const uint32_t colour = look::kGroupColours[0].rgb();
        // A change inside the column (or at its start) leaves the byte unsteady there: the bus closes.
        if (((span.all ^ span.any) & 0xFF) == 0) {
            vertical(top, top, colour);
            vertical(bottom, bottom, colour);
        } else {
            vertical(top, bottom, colour);
        }
    }
    for (int line = 0; line < portlines::kCount; ++line) {
        if (!portlines::known(span.any, line))
            continue;
        const int high = (line + 1) * look::kRowHeight + look::kLevelInset;
        const int low = (line + 2) * look::kRowHeight - look::kLevelInset;
        const bool lowSomewhere = !portlines::level(span.all, line);
        const bool highSomewhere = portlines::level(span.any, line);
        const uint32_t colour = look::lineColour(line).rgb();
        if (lowSomewhere && highSomewhere)
            vertical(high, low, colour);
        else
            vertical(highSomewhere ? high : low, highSomewhere ? high : low, colour);
    }
}

} // namespace diagram
