#include "diagram/traceview.h"

#include "diagram/timeformat.h"
#include "port/portlines.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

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
    return startNs_ + int64_t(std::llround((x - kLabelWidth) * nsPerPixel_));
}

int TraceView::xOfTime(int64_t ns) const
{
    return kLabelWidth + int(std::floor(double(ns - startNs_) / nsPerPixel_));
}

void TraceView::followNewest()
{
    startNs_ = recording_.now() - int64_t(std::llround(plotWidth() * nsPerPixel_));
}

void TraceView::setWindow(int64_t startNs, double nsPerPixel)
{
    startNs_ = startNs;
    nsPerPixel_ = std::clamp(nsPerPixel, kMinNsPerPixel, kMaxNsPerPixel);
    setFollowing(false);
    update();
    emit windowChanged();
}

void TraceView::zoomAt(int x, double factor)
{
    const double next = std::clamp(nsPerPixel_ * factor, kMinNsPerPixel, kMaxNsPerPixel);
    if (following_) {
        nsPerPixel_ = next;
        followNewest();
    } else {
        const int column = std::clamp(x - kLabelWidth, 0, plotWidth());
        const int64_t anchor = timeAtX(kLabelWidth + column);
        nsPerPixel_ = next;
        startNs_ = anchor - int64_t(std::llround(column * nsPerPixel_));
    }
    update();
    emit windowChanged();
}

void TraceView::panByPixels(int dx)
{
    setWindow(startNs_ - int64_t(std::llround(dx * nsPerPixel_)), nsPerPixel_);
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
    const auto radius = int64_t(std::llround(kSnapPixels * nsPerPixel_));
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
        changed = changed || std::abs(double(startNs_ - before)) >= nsPerPixel_;
        if (!changed)
            startNs_ = before; // less than a pixel: keep the picture as it is
    }
    if (!changed)
        return;
    seenEnd_ = recording_.end();
    update();
    emit windowChanged();
}

void TraceView::computeColumns()
{
    const int width = plotWidth();
    columns_.assign(size_t(width), Column{});
    const int64_t now = recording_.now();
    const uint64_t first = recording_.first();
    uint64_t next = recording_.lowerBound(startNs_);
    for (int x = 0; x < width; ++x) {
        const int64_t columnStart = startNs_ + int64_t(std::llround(x * nsPerPixel_));
        if (columnStart > now)
            break; // nothing has happened there yet
        const uint64_t begin = next;
        next = recording_.lowerBound(startNs_ + int64_t(std::llround((x + 1) * nsPerPixel_)));
        // The moment before the column holds the lines the column starts with.
        const uint64_t from = begin > first ? begin - 1 : begin;
        if (from == next)
            continue;
        columns_[size_t(x)] = {recording_.span(from, next), false};
    }
}

void TraceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    computeColumns();
    paintRuler(painter);
    paintBus(painter);
    paintLines(painter);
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
        painter.drawLine(x, kRulerHeight - 6, x, rowTop(kRowCount));
        painter.setPen(kText);
        painter.drawText(x + 3, 2, kTickSpacing - 6, kRulerHeight - 6, Qt::AlignLeft | Qt::AlignVCenter, tick.label);
    }
    painter.setPen(kGrid);
    painter.drawLine(kLabelWidth, kRulerHeight - 1, width(), kRulerHeight - 1);
}

void TraceView::paintLabels(QPainter& painter)
{
    painter.fillRect(0, 0, kLabelWidth, height(), kBackground);
    painter.setPen(kGrid);
    painter.drawLine(kLabelWidth - 1, 0, kLabelWidth - 1, height());
    const std::optional<int64_t> cursor = cursorNs();
    const uint32_t atCursor = cursor ? linesAt(*cursor) : 0;
    const auto valueRect = [this](int row) { return QRect(4, rowTop(row), kLabelWidth - 10, kRowHeight); };
    painter.setPen(kText);
    painter.drawText(valueRect(0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DATA"));
    if (cursor)
        painter.drawText(valueRect(0), Qt::AlignRight | Qt::AlignVCenter,
                         (atCursor & portlines::kDataKnown)
                             ? QStringLiteral("%1").arg(portlines::dataByte(atCursor), 2, 16, QLatin1Char('0')).toUpper()
                             : QStringLiteral("x"));
    for (int line = 0; line < portlines::kCount; ++line) {
        const QRect box = valueRect(line + 1);
        painter.setPen(lineColour(line));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(portlines::kLines[line].hint));
        if (!cursor)
            continue;
        const bool known = portlines::known(atCursor, line);
        painter.setPen(known ? kText : kUnknownText);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                         known ? QString::number(int(portlines::level(atCursor, line))) : QStringLiteral("x"));
    }
}

void TraceView::paintBus(QPainter& painter)
{
    const int top = rowTop(0) + kLevelInset;
    const int bottom = rowTop(1) - kLevelInset;
    const QFontMetrics metrics(font());
    painter.setPen(kGroupColours[0]);
    // Runs of columns with one steady byte; a column where the byte changes breaks the run.
    auto finishRun = [&](int from, int to, int value) {
        if (from < 0)
            return;
        const int left = kLabelWidth + from;
        const int right = kLabelWidth + to;
        painter.drawLine(left, top, right, top);
        painter.drawLine(left, bottom, right, bottom);
        const QString text = QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        if (right - left > metrics.horizontalAdvance(text) + 6)
            painter.drawText(QRect(left, top, right - left, bottom - top), Qt::AlignCenter, text);
    };
    int runStart = -1;
    int runValue = -1;
    for (int x = 0; x < int(columns_.size()); ++x) {
        const Column& column = columns_[size_t(x)];
        const bool known = !column.empty && (column.span.all & portlines::kDataKnown);
        const bool steady = known && ((column.span.all ^ column.span.any) & 0xFF) == 0;
        const int value = steady ? int(column.span.all & 0xFF) : -1;
        if (steady && value == runValue)
            continue;
        finishRun(runStart, x - 1, runValue);
        runStart = steady ? x : -1;
        runValue = value;
        if (known && !steady)
            painter.drawLine(kLabelWidth + x, top, kLabelWidth + x, bottom);
    }
    finishRun(runStart, int(columns_.size()) - 1, runValue);
}

void TraceView::paintLines(QPainter& painter)
{
    std::vector<QLine> segments;
    segments.reserve(columns_.size() + 16);
    for (int line = 0; line < portlines::kCount; ++line) {
        const int high = rowTop(line + 1) + kLevelInset;
        const int low = rowTop(line + 2) - kLevelInset;
        segments.clear();
        int runStart = -1;
        int runY = 0;
        auto finishRun = [&](int to) {
            if (runStart >= 0)
                segments.emplace_back(kLabelWidth + runStart, runY, kLabelWidth + to, runY);
            runStart = -1;
        };
        for (int x = 0; x < int(columns_.size()); ++x) {
            const Column& column = columns_[size_t(x)];
            if (column.empty || !portlines::known(column.span.any, line)) {
                finishRun(x - 1);
                continue;
            }
            const bool lowSomewhere = !portlines::level(column.span.all, line);
            const bool highSomewhere = portlines::level(column.span.any, line);
            if (lowSomewhere && highSomewhere) {
                finishRun(x - 1);
                segments.emplace_back(kLabelWidth + x, high, kLabelWidth + x, low);
                continue;
            }
            const int y = highSomewhere ? high : low;
            if (runStart >= 0 && y == runY)
                continue;
            finishRun(x - 1);
            runStart = x;
            runY = y;
        }
        finishRun(int(columns_.size()) - 1);
        painter.setPen(lineColour(line));
        painter.drawLines(segments.data(), int(segments.size()));
    }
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
    if (following_)
        followNewest();
    emit windowChanged();
}

} // namespace diagram
