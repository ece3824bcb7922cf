#include "diagram/traceview.h"

#include "diagram/timeformat.h"
#include "port/portlines.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace diagram {

namespace {

constexpr int kTickSpacing = 110;
constexpr int kLevelInset = 4;
constexpr int kDragThreshold = 3;
// How many moments a snap looks through at most; far more than fit in a few pixels at any useful zoom.
constexpr uint64_t kSnapScanLimit = 4096;

const QColor kBackground(20, 24, 28);
const QColor kGrid(48, 54, 60);
const QColor kText(210, 214, 218);
const QColor kUnknownText(120, 126, 132);
const std::array<QColor, 3> kGroupColours{QColor(90, 220, 120), QColor(250, 180, 60), QColor(100, 170, 250)};
const std::array<QColor, 2> kMarkerColours{QColor(255, 90, 90), QColor(230, 110, 255)};

QString hexByte(uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QColor lineColour(int line)
{
    return kGroupColours[line < portlines::kFirstControl ? 0 : line < portlines::kFirstStatus ? 1 : 2];
}

} // namespace

TraceView::TraceView(PortRecorder& recording, QWidget* parent)
    : QWidget(parent), recording_(recording), startNs_(recording.now())
{
    setObjectName(QStringLiteral("TraceView"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kLabelWidth + 200, rowTop(kRowCount) + 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    followNewest();
}

int TraceView::plotWidth() const
{
    return std::max(1, width() - kLabelWidth);
}

int64_t TraceView::timeAtX(int x) const
{
    return columnStart(x - kLabelWidth);
}

int TraceView::xOfTime(int64_t ns) const
{
    const int64_t offset = ns - startNs_;
    const int64_t column = offset >= 0 ? offset / nsPerPixel_ : -((-offset + nsPerPixel_ - 1) / nsPerPixel_);
    // Far off either side is all the same to the caller; kept well inside int.
    return kLabelWidth + int(std::clamp<int64_t>(column, -(1 << 28), 1 << 28));
}

// The newest time at the right edge, or just inside it: the window moves by whole columns, so that the
// traces already drawn can be moved rather than drawn again.
void TraceView::followNewest()
{
    const int64_t behind = recording_.now() - endNs();
    const int64_t columns = behind >= 0 ? (behind + nsPerPixel_ - 1) / nsPerPixel_ : -(-behind / nsPerPixel_);
    startNs_ += columns * nsPerPixel_;
}

namespace {

int64_t wholeNsPerPixel(double nsPerPixel)
{
    return int64_t(std::llround(std::clamp(nsPerPixel, TraceView::kMinNsPerPixel, TraceView::kMaxNsPerPixel)));
}

} // namespace

void TraceView::setWindow(int64_t startNs, double nsPerPixel)
{
    startNs_ = startNs;
    nsPerPixel_ = wholeNsPerPixel(nsPerPixel);
    setFollowing(false);
    update();
    emit windowChanged();
}

void TraceView::zoomAt(int x, double factor)
{
    const int64_t next = wholeNsPerPixel(double(nsPerPixel_) * factor);
    if (following_) {
        nsPerPixel_ = next;
        followNewest();
    } else {
        const int column = std::clamp(x - kLabelWidth, 0, plotWidth());
        const int64_t anchor = columnStart(column);
        nsPerPixel_ = next;
        startNs_ = anchor - column * nsPerPixel_;
    }
    update();
    emit windowChanged();
}

void TraceView::panByPixels(int dx)
{
    setWindow(startNs_ - dx * nsPerPixel_, double(nsPerPixel_));
}

void TraceView::setFollowing(bool following)
{
    if (following == following_)
        return;
    following_ = following;
    if (following_) {
        followNewest();
        update();
        emit windowChanged();
    }
    emit followingChanged(following_);
}

void TraceView::setMarker(int which, int64_t ns)
{
    markers_[which] = ns;
    update();
    emit markersChanged();
}

std::optional<int64_t> TraceView::markerDelta() const
{
    if (!markers_[0] || !markers_[1])
        return std::nullopt;
    return *markers_[1] - *markers_[0];
}

std::optional<int64_t> TraceView::cursorNs() const
{
    if (!cursorX_)
        return std::nullopt;
    return timeAtX(*cursorX_);
}

uint32_t TraceView::linesAt(int64_t ns) const
{
    const uint64_t after = recording_.lowerBound(ns + 1);
    return after > recording_.first() ? recording_.linesAt(after - 1) : 0;
}

int64_t TraceView::snapped(int64_t ns) const
{
    const int64_t radius = kSnapPixels * nsPerPixel_;
    const uint64_t from = recording_.lowerBound(ns - radius);
    const uint64_t to = std::min(recording_.lowerBound(ns + radius + 1), from + kSnapScanLimit);
    int64_t best = ns;
    int64_t bestDistance = radius + 1;
    for (uint64_t i = from; i < to; ++i) {
        // The first moment is an edge too: its lines were unknown before it.
        const uint32_t before = i > recording_.first() ? recording_.linesAt(i - 1) : 0;
        if (recording_.linesAt(i) == before)
            continue;
        const int64_t distance = std::abs(recording_.timeAt(i) - ns);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = recording_.timeAt(i);
        }
    }
    return best;
}

void TraceView::refresh()
{
    bool changed = recording_.end() != seenEnd_;
    if (following_) {
        const int64_t before = startNs_;
        followNewest();
        changed = changed || startNs_ != before;
    }
    if (!changed)
        return;
    seenEnd_ = recording_.end();
    update();
    emit windowChanged();
}

void TraceView::updateTraces()
{
    const int width = plotWidth();
    const int height = rowTop(kRowCount) - kRulerHeight;
    const int64_t now = recording_.now();
    const bool sameScale = traces_.width() == width && traces_.height() == height && tracesNsPerPixel_ == nsPerPixel_
                           && (startNs_ - tracesStart_) % nsPerPixel_ == 0;
    const int64_t shift = sameScale ? (startNs_ - tracesStart_) / nsPerPixel_ : width;
    if (std::abs(shift) >= width) {
        traces_ = QImage(width, height, QImage::Format_RGB32);
        columns_.assign(size_t(width), Column{});
        tracesStart_ = startNs_;
        tracesNsPerPixel_ = nsPerPixel_;
        drawColumns(0, width);
    } else {
        // Move the columns that stay; those that come in are drawn below.
        const int keep = width - int(std::abs(shift));
        const int from = shift > 0 ? int(shift) : 0;
        const int to = shift > 0 ? 0 : int(-shift);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(traces_.scanLine(y));
            std::memmove(line + to, line + from, size_t(keep) * sizeof(uint32_t));
        }
        std::memmove(columns_.data() + to, columns_.data() + from, size_t(keep) * sizeof(Column));
        tracesStart_ = startNs_;
        if (shift > 0)
            drawColumns(keep, width);
        else if (shift < 0)
            drawColumns(0, int(-shift));
        // Moments stored since the last frame are all at or after its time; moments that fell off (or were
        // cleared) are all before the oldest one left.
        drawColumns(xOfTime(tracesNow_) - kLabelWidth, width);
        if (recording_.first() != tracesFirst_) {
            const int64_t oldest = recording_.empty() ? now : recording_.timeAt(recording_.first());
            drawColumns(0, std::min(width, xOfTime(oldest) - kLabelWidth + 1));
        }
    }
    tracesNow_ = now;
    tracesFirst_ = recording_.first();
}

void TraceView::drawColumns(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, plotWidth());
    if (from >= to)
        return;
    const int64_t now = recording_.now();
    const uint64_t first = recording_.first();
    uint64_t next = recording_.lowerBound(columnStart(from));
    for (int x = from; x < to; ++x) {
        Column& column = columns_[size_t(x)];
        column = Column{};
        if (columnStart(x) <= now) { // nothing has happened later than now
            const uint64_t begin = next;
            next = recording_.lowerBound(columnStart(x + 1));
            // The moment before the column holds the lines the column starts with.
            const uint64_t since = begin > first ? begin - 1 : begin;
            if (since != next)
                column = {recording_.span(since, next), false};
        }
        drawColumn(x);
    }
}

// One column of pixels: each known line at its level, or across both levels where it changed; the bus as two
// rails, closed where its byte changes.
void TraceView::drawColumn(int x)
{
    const Column& column = columns_[size_t(x)];
    const int height = traces_.height();
    const int stride = int(traces_.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<uint32_t*>(traces_.bits()) + x;
    const uint32_t background = kBackground.rgb();
    for (int y = 0; y < height; ++y)
        pixels[y * stride] = background;
    if (column.empty)
        return;
    auto vertical = [&](int top, int bottom, uint32_t colour) {
        for (int y = top; y <= bottom; ++y)
            pixels[y * stride] = colour;
    };
    const PortRecorder::Span& span = column.span;
    if (span.all & portlines::kDataKnown) {
        const int top = kLevelInset;
        const int bottom = kRowHeight - kLevelInset;
        const uint32_t colour = kGroupColours[0].rgb();
        // A change inside the column (or at its start) leaves the byte unsteady there: the bus closes.
        if (((span.all ^ span.any) & 0xFF) == 0) {
            pixels[top * stride] = colour;
            pixels[bottom * stride] = colour;
        } else {
            vertical(top, bottom, colour);
        }
    }
    for (int line = 0; line < portlines::kCount; ++line) {
        if (!portlines::known(span.any, line))
            continue;
        const int high = (line + 1) * kRowHeight + kLevelInset;
        const int low = (line + 2) * kRowHeight - kLevelInset;
        const bool lowSomewhere = !portlines::level(span.all, line);
        const bool highSomewhere = portlines::level(span.any, line);
        const uint32_t colour = lineColour(line).rgb();
        if (lowSomewhere && highSomewhere)
            vertical(high, low, colour);
        else
            pixels[(highSomewhere ? high : low) * stride] = colour;
    }
}

void TraceView::paintEvent(QPaintEvent*)
{
    updateTraces();
    QPainter painter(this);
    painter.fillRect(QRect(kLabelWidth, 0, width() - kLabelWidth, kRulerHeight), kBackground);
    painter.fillRect(QRect(0, rowTop(kRowCount), width(), height() - rowTop(kRowCount)), kBackground);
    painter.drawImage(kLabelWidth, kRulerHeight, traces_);
    paintRuler(painter);
    paintBusValues(painter);
    paintMarks(painter);
    paintLabels(painter);
}

void TraceView::paintRuler(QPainter& painter)
{
    const int64_t origin = recording_.originNs();
    const int64_t step = rulerStep(nsPerPixel_, kTickSpacing);
    painter.setPen(kText);
    for (const Tick& tick : rulerTicks(startNs_ - origin, endNs() - origin, step)) {
        const int x = xOfTime(tick.ns + origin);
        painter.setPen(kGrid);
        painter.drawLine(x, kRulerHeight - 6, x, kRulerHeight - 1);
        painter.setPen(kText);
        painter.drawText(x + 3, 2, kTickSpacing - 6, kRulerHeight - 6, Qt::AlignLeft | Qt::AlignVCenter, tick.label);
    }
    painter.setPen(kGrid);
    painter.drawLine(kLabelWidth, kRulerHeight - 1, width(), kRulerHeight - 1);
}

void TraceView::paintLabels(QPainter& painter)
{
    const auto valueRect = [this](int row) { return QRect(4, rowTop(row), kLabelWidth - 10, kRowHeight); };
    if (labels_.height() != height()) {
        labels_ = QPixmap(kLabelWidth, height());
        labels_.fill(kBackground);
        QPainter names(&labels_);
        names.setFont(font());
        names.setPen(kGrid);
        names.drawLine(kLabelWidth - 1, 0, kLabelWidth - 1, height());
        names.setPen(kText);
        names.drawText(valueRect(0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DATA"));
        for (int line = 0; line < portlines::kCount; ++line) {
            names.setPen(lineColour(line));
            names.drawText(valueRect(line + 1), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::fromLatin1(portlines::kLines[line].hint));
        }
    }
    painter.drawPixmap(0, 0, labels_);
    const std::optional<int64_t> cursor = cursorNs();
    if (!cursor)
        return;
    const uint32_t lines = linesAt(*cursor);
    painter.setPen(kText);
    painter.drawText(valueRect(0), Qt::AlignRight | Qt::AlignVCenter,
                     (lines & portlines::kDataKnown) ? hexByte(portlines::dataByte(lines)) : QStringLiteral("x"));
    for (int line = 0; line < portlines::kCount; ++line) {
        const bool known = portlines::known(lines, line);
        painter.setPen(known ? kText : kUnknownText);
        painter.drawText(valueRect(line + 1), Qt::AlignRight | Qt::AlignVCenter,
                         known ? QString::number(int(portlines::level(lines, line))) : QStringLiteral("x"));
    }
}

// The byte in hex inside every stretch of the bus row wide enough to hold it.
void TraceView::paintBusValues(QPainter& painter)
{
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("FF")) + 6;
    painter.setPen(kGroupColours[0]);
    int runStart = 0;
    int runValue = -1;
    auto finishRun = [&](int end) {
        if (runValue >= 0 && end - runStart > textWidth)
            painter.drawText(QRect(kLabelWidth + runStart, rowTop(0), end - runStart, kRowHeight), Qt::AlignCenter,
                             hexByte(uint8_t(runValue)));
    };
    for (int x = 0; x < int(columns_.size()); ++x) {
        const PortRecorder::Span& span = columns_[size_t(x)].span;
        const bool steady = !columns_[size_t(x)].empty && (span.all & portlines::kDataKnown)
                            && ((span.all ^ span.any) & 0xFF) == 0;
        const int value = steady ? int(span.all & 0xFF) : -1;
        if (value == runValue)
            continue;
        finishRun(x);
        runStart = x;
        runValue = value;
    }
    finishRun(int(columns_.size()));
}

void TraceView::paintMarks(QPainter& painter)
{
    const int bottom = rowTop(kRowCount);
    for (int which = 0; which < 2; ++which) {
        if (!markers_[which])
            continue;
        const int x = xOfTime(*markers_[which]);
        if (x < kLabelWidth || x > width())
            continue;
        painter.setPen(kMarkerColours[which]);
        painter.drawLine(x, 0, x, bottom);
        painter.drawText(x + 3, kRulerHeight - 4, which == 0 ? QStringLiteral("A") : QStringLiteral("B"));
    }
    if (cursorX_) {
        painter.setPen(QPen(kText, 1, Qt::DotLine));
        painter.drawLine(*cursorX_, kRulerHeight, *cursorX_, bottom);
    }
}

void TraceView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAt(int(event->position().x()), std::pow(0.8, notches));
    event->accept();
}

void TraceView::mousePressEvent(QMouseEvent* event)
{
    pressAt_ = event->position().toPoint();
    pressStartNs_ = startNs_;
    dragging_ = false;
}

void TraceView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (pressAt_ && (event->buttons() & Qt::LeftButton)) {
        const int dx = at.x() - pressAt_->x();
        if (std::abs(dx) >= kDragThreshold)
            dragging_ = true;
        if (dragging_)
            setWindow(pressStartNs_ - int64_t(std::llround(dx * nsPerPixel_)), nsPerPixel_);
    }
    cursorX_ = at.x() >= kLabelWidth ? std::optional<int>(at.x()) : std::nullopt;
    update();
    emit cursorMoved();
}

void TraceView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (pressAt_ && !dragging_ && at.x() >= kLabelWidth) {
        if (event->button() == Qt::LeftButton)
            setMarker(0, snapped(timeAtX(at.x())));
        else if (event->button() == Qt::RightButton)
            setMarker(1, snapped(timeAtX(at.x())));
    }
    pressAt_.reset();
    dragging_ = false;
}

void TraceView::leaveEvent(QEvent*)
{
    cursorX_.reset();
    update();
    emit cursorMoved();
}

void TraceView::resizeEvent(QResizeEvent*)
{
    labels_ = QPixmap();
    if (following_)
        followNewest();
    emit windowChanged();
}

} // namespace diagram
