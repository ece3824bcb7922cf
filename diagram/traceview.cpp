/*
 * Draws a recording as rows of traces over time and turns mouse, wheel and keys into pans, zooms
 * and markers. Moves by hand change window_ and end in windowMoved, which repaints the whole
 * widget. refresh takes the cheaper way for new data: it follows the newest time, scrolls the
 * pixels already on the screen and asks for just the strips that differ. paintEvent brings traces_
 * up to date with window_ before it draws, since the bus values are read from its columns. Row
 * names and ruler texts are kept as pixmaps, which a change of font discards.
 */
#include "diagram/traceview.h"

#include "diagram/timeformat.h"
#include "port/portlines.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace diagram {

namespace {

// The least distance between ruler ticks and so the room a label has: its pixmap is 6 pixels
// narrower and starts 3 right of the tick, which keeps it clear of the next one.
constexpr int kTickSpacing = 110;
// A left press that moves less than this sideways remains a click and sets a marker on release.
constexpr int kDragThreshold = 3;
// How far from its time a mark's line and letter may reach.
constexpr int kMarkReachPixels = 16;
// A wheel notch or a key halves or doubles the time across; with Ctrl a notch is a quarter of that.
constexpr double kZoomStep = 0.5;
// About 0.84; four such notches multiply to one full step of 0.5.
const double kFineZoomStep = std::pow(0.5, 0.25);
// Ruler labels kept drawn: those of a few screens' width.
constexpr qsizetype kRulerLabelsKept = 64;
// How many moments a snap looks through at most; far more than fit in a few pixels at any useful zoom.
constexpr uint64_t kSnapScanLimit = 4096;

const QColor kDecoderColour(120, 200, 220);
// Below this many pixels an annotation has no room for a box and its text.
constexpr int kNarrowAnnotation = 4;

using look::kBackground;
using look::kGrid;
using look::kGroupColours;
using look::kText;
using look::kUnknownText;

QString hexByte(uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TraceView::TraceView(PortRecorder& recording, QWidget* parent)
    : QWidget(parent), recording_(recording), window_(recording.now()), traces_(recording), zeroNs_(recording.originNs()),
      markers_{Marker(QStringLiteral("A"), QColor(255, 90, 90)), Marker(QStringLiteral("B"), QColor(230, 110, 255))},
      triggerMarker_(QStringLiteral("T"), QColor(255, 230, 80))
{
    setObjectName(QStringLiteral("TraceView"));
    // Without tracking, moves arrive only while a button is held, and the values under the pointer
    // would stand still between clicks.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    // Tells Qt that painting covers each pixel asked for, so that it erases nothing first.
    // paintPart therefore has to fill the ruler and the space under the rows itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kLabelWidth + 200, rowTop(kRowCount) + 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // window_ was built to start at the newest time; this moves it back so that the newest time is
    // at the right edge instead of the left.
    window_.follow(plotWidth(), recording_.now());
    measureText();
}

int TraceView::plotWidth() const
{
    // One column at least, even when the widget is narrower than its labels: the trace picture
    // takes remainders by the number of columns.
    return std::max(1, width() - kLabelWidth);
}

QRect TraceView::rulerArea() const
{
    return QRect(kLabelWidth, 0, plotWidth(), kRulerHeight);
}

QRect TraceView::linesArea() const
{
    return QRect(kLabelWidth, rowTop(1), plotWidth(), rowTop(kRowCount) + 1 - rowTop(1));
}

int TraceView::pixelScale() const
{
    // Rounded up, so that at a ratio of 1.5 the picture is made at 2 and shrunk, not made at 1 and
    // stretched.
    return std::max(1, int(std::ceil(devicePixelRatioF())));
}

int64_t TraceView::timeAtX(int x) const
{
    return window_.columnStart(x - kLabelWidth);
}

int TraceView::xOfTime(int64_t ns) const
{
    return kLabelWidth + window_.columnOf(ns);
}

// Callers read following() before they touch window_, because set, zoomAt and fit clear it;
// comparing the two here sends followingChanged once, on the change from on to off.
void TraceView::windowMoved(bool wasFollowing)
{
    if (wasFollowing && !window_.following())
        emit followingChanged(false);
    update();
    emit windowChanged();
}

void TraceView::setWindow(int64_t startNs, double nsPerPixel)
{
    const bool wasFollowing = window_.following();
    window_.set(startNs, nsPerPixel);
    windowMoved(wasFollowing);
}

void TraceView::zoomAt(int x, double factor)
{
    const bool wasFollowing = window_.following();
    window_.zoomAt(x - kLabelWidth, factor, plotWidth());
    windowMoved(wasFollowing);
}

void TraceView::fitRecording()
{
    const bool wasFollowing = window_.following();
    window_.fit(recordedFrom(), recording_.now(), plotWidth());
    windowMoved(wasFollowing);
}

int64_t TraceView::recordedFrom() const
{
    // An empty recording has no first moment to take a time from, so its origin stands in.
    return recording_.empty() ? recording_.originNs() : recording_.timeAt(recording_.first());
}

void TraceView::panByPixels(int dx)
{
    // A positive dx moves the picture right, which means an earlier start. Like any use of
    // setWindow this ends following.
    setWindow(window_.startNs() - dx * window_.nsPerPixel(), nsPerPixel());
}

void TraceView::setFollowing(bool following)
{
    if (following == window_.following())
        return;
    window_.setFollowing(following, plotWidth(), recording_.now());
    // Only the start of following moves the window; stopping leaves it where it is and just sends
    // the signal.
    if (following)
        windowMoved(false);
    emit followingChanged(following);
}

void TraceView::setZeroNs(int64_t ns)
{
    zeroNs_ = ns;
    update();
    emit markersChanged(); // the readouts count from it
}

void TraceView::setMarker(int which, int64_t ns)
{
    markers_[size_t(which)].setTime(ns);
    update();
    emit markersChanged();
}

void TraceView::setDecoderRows(std::vector<DecodedRow> rows)
{
    // paintDecoderRow finds its first annotation by a binary search on endNs and stops at the
    // first startNs past the window, so both have to ascend within a row.
    decoded_ = std::move(rows);
    setMinimumHeight(rowTop(rowsShown()) + 1);
    labels_ = QPixmap(); // the rows' names
    update();
}

const std::vector<Annotation>& TraceView::decoderRow(size_t row) const
{
    // The result is a reference, so a row that does not exist needs an empty list that outlives
    // the call. References to real rows last until setDecoderRows replaces them.
    static const std::vector<Annotation> kNone;
    return row < decoded_.size() ? decoded_[row].annotations : kNone;
}

void TraceView::addTriggerMark(int64_t ns)
{
    // Appended, not sorted in: marksNear and paintMarks use binary search on this list, so marks
    // have to be added in ascending time.
    triggerMarks_.push_back(ns);
    update();
}

void TraceView::clearTriggerMarks()
{
    triggerMarks_.clear();
    update();
}

std::optional<int64_t> TraceView::markerDelta() const
{
    if (!marker(0) || !marker(1))
        return std::nullopt;
    // Signed: negative when the second marker lies before the first.
    return *marker(1) - *marker(0);
}

std::optional<int64_t> TraceView::cursorNs() const
{
    if (!cursorX_)
        return std::nullopt;
    return timeAtX(*cursorX_);
}

uint32_t TraceView::linesAt(int64_t ns) const
{
    // The lines at ns are those of the last moment at or before it, which is one back from the
    // first moment after it. With moments at 10 and 20, ns 15 reads the one at 10 and ns 20 the
    // one at 20. Before the first moment the result is 0, where no line is known.
    const uint64_t after = recording_.lowerBound(ns + 1);
    return after > recording_.first() ? portlines::pinLevels(recording_.linesAt(after - 1)) : 0;
}

int64_t TraceView::snapped(int64_t ns) const
{
    // The reach is fixed in pixels, so in time it grows as the view zooms out.
    const int64_t radius = kSnapPixels * window_.nsPerPixel();
    const uint64_t from = recording_.lowerBound(ns - radius);
    // The + 1 takes in a moment exactly at the far end of the reach. When more moments than the
    // limit lie within it, the earliest ones are looked at.
    const uint64_t to = std::min(recording_.lowerBound(ns + radius + 1), from + kSnapScanLimit);
    int64_t best = ns;
    // One beyond the reach, so that an edge exactly at its end still counts. The strict comparison
    // below keeps the earlier of two edges equally far away, and with no edge near, ns comes back
    // unchanged.
    int64_t bestDistance = radius + 1;
    for (uint64_t i = from; i < to; ++i) {
        // The first moment is an edge too: its lines were unknown before it.
        const uint32_t before = i > recording_.first() ? recording_.linesAt(i - 1) : 0;
        // A moment stored with the same lines as the one before it is no edge to snap to.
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
    // Copied before follow changes it, because showFrame measures the scroll from the old start to
    // the new one.
    const TimeWindow before = window_;
    const bool moved = window_.follow(plotWidth(), recording_.now());
    // Both ends are compared: new moments move the end, while moments that fall off move the
    // first, possibly with nothing new in view.
    const bool stored = recording_.end() != seenEnd_ || recording_.first() != seenFirst_;
    if (!moved && !stored)
        return;
    showFrame(before);
    // Updated after showFrame, which still needs the values of the last frame to find what is
    // fresh and what was lost.
    seenEnd_ = recording_.end();
    seenFirst_ = recording_.first();
    seenNowNs_ = recording_.now();
    emit windowChanged();
}

void TraceView::showFrame(const TimeWindow& before)
{
    // A move moves the picture on the screen; where it cannot, every column is drawn again.
    const bool moved = window_.startNs() != before.startNs();
    // 0 means the picture stood still, a number is how many columns it was scrolled, and no value
    // means that it could not be scrolled.
    const std::optional<int> scrolled = moved ? scrollLines(before) : 0;
    if (!scrolled) {
        update();
        return;
    }
    // New moments and the time since the last frame are all at or after its now; moments that fell off (or were
    // cleared) all before the oldest one left.
    const int freshFrom = std::max(kLabelWidth, xOfTime(seenNowNs_));
    // With no moment lost there is nothing to clear at the left; with none left the whole plot is
    // stale; otherwise the strip ends with the column of the oldest moment, which may have lost
    // some of its own.
    const int lostTo = recording_.first() == seenFirst_ ? kLabelWidth
                       : recording_.empty()             ? width()
                                                        : xOfTime(recording_.timeAt(recording_.first())) + 1;
    if (!moved && freshFrom >= width() && lostTo <= kLabelWidth)
        return; // nothing in view changed
    if (moved)
        moveRuler(before, *scrolled);
    if (freshFrom < width())
        update(QRect(freshFrom, 0, width() - freshFrom, height()));
    if (lostTo > kLabelWidth)
        update(QRect(kLabelWidth, 0, std::min(lostTo, width()) - kLabelWidth, height()));
    // The bus's values and the annotations are placed by what is in view.
    update(QRect(kLabelWidth, rowTop(0), plotWidth(), kRowHeight));
    if (!decoded_.empty())
        update(QRect(kLabelWidth, rowTop(kRowCount), plotWidth(), rowTop(rowsShown()) - rowTop(kRowCount)));
    if (!cursorX_)
        return;
    update(QRect(0, 0, kLabelWidth, height())); // the values under a resting pointer
    if (moved) { // its line stays where the pointer is, not where the picture took it
        const QRect lines = linesArea();
        // Scrolled by 5, a pointer line at x 300 has been carried to 295: that strip is drawn
        // again to remove it and the one at 300 to put it back.
        for (const int x : {*cursorX_, *cursorX_ - *scrolled})
            update(QRect(x - 1, lines.top(), 3, lines.height()));
    }
}

// Scrolls the line rows and returns the columns the window moved, positive for later times. Runs
// before paintEvent updates traces_, so steadyLines still describes the picture that is on the
// screen.
std::optional<int> TraceView::scrollLines(const TimeWindow& before)
{
    const int64_t nsPerPixel = window_.nsPerPixel();
    const int64_t moved = window_.startNs() - before.startNs();
    // On a fractional pixel ratio a column is no whole number of device pixels.
    if (before.nsPerPixel() != nsPerPixel || moved % nsPerPixel != 0 || devicePixelRatioF() != pixelScale())
        return std::nullopt;
    // Past one plot width nothing on the screen stays in view, so the clamp loses nothing and
    // keeps the number within int.
    const int columns = int(std::clamp<int64_t>(moved / nsPerPixel, -plotWidth(), plotWidth()));
    // A mark crosses every row; without one, a row drawn alike in every column looks the same moved or not.
    const uint32_t moving = marksNear(before) ? portlines::kLevels : ~traces_.steadyLines() & portlines::kLevels;
    const QRect lines = linesArea();
    for (int line = 0; line < portlines::kCount;) {
        if ((moving >> line & 1) == 0) {
            ++line;
            continue;
        }
        int end = line;
        while (end < portlines::kCount && (moving >> end & 1) != 0)
            ++end;
        const int top = rowTop(line + 1);
        // linesArea ends one pixel below the last row, so a run that includes the last line takes
        // that pixel along.
        const int bottom = end == portlines::kCount ? lines.bottom() + 1 : rowTop(end + 1);
        scroll(-columns, 0, QRect(lines.left(), top, lines.width(), bottom - top));
        line = end;
    }
    return columns;
}

bool TraceView::marksNear(const TimeWindow& before) const
{
    // A mark's drawing reaches a few pixels either side of its time.
    const int64_t reach = kMarkReachPixels * window_.nsPerPixel();
    // Spans the old and the new window together, since a mark that has just left the view is still
    // on the screen and has to be moved out.
    const int64_t from = std::min(before.startNs(), startNs()) - reach;
    const int64_t to = std::max(before.endNs(plotWidth()), endNs()) + reach;
    // The list ascends, so if the first mark from here on is already too late, none is in reach.
    const auto mark = std::lower_bound(triggerMarks_.begin(), triggerMarks_.end(), from);
    if (mark != triggerMarks_.end() && *mark <= to)
        return true;
    return std::any_of(markers_.begin(), markers_.end(), [&](const Marker& marker) {
        return marker.time() && *marker.time() >= from && *marker.time() <= to;
    });
}

void TraceView::moveRuler(const TimeWindow& before, int scrolled)
{
    const int64_t origin = zeroNs_;
    // Existing labels can be kept only when time moved forward and the unit stays. When the
    // ruler's largest time passes one second, мс turns into с and the labels have to be written
    // anew.
    if (scrolled <= 0 || !rulersAgree(before.startNs() - origin, before.endNs(plotWidth()) - origin,
                                      startNs() - origin, endNs() - origin)) {
        update(rulerArea());
        return;
    }
    // The strip it uncovers at the right is drawn again anyway; at the left, labels whose ticks left are.
    scroll(-scrolled, 0, rulerArea());
    update(QRect(kLabelWidth, 0, kTickSpacing, kRulerHeight));
}

void TraceView::paintEvent(QPaintEvent* event)
{
    // Has to come before the parts: they copy from this picture and paintBusValues reads its
    // columns. Once per event serves all the strips.
    traces_.update(window_, plotWidth(), rowTop(kRowCount) - kRulerHeight, pixelScale());
    QPainter painter(this);
    // A frame asks for a few strips. Each is drawn clipped to itself: under a clip of many rectangles the painter
    // fills span by span and hands tall areas to other threads, which costs more than drawing the strip.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        paintPart(painter, part);
    }
}

void TraceView::paintPart(QPainter& painter, const QRect& part)
{
    painter.fillRect(QRect(kLabelWidth, 0, width() - kLabelWidth, kRulerHeight), kBackground);
    painter.fillRect(QRect(0, rowTop(kRowCount), width(), height() - rowTop(kRowCount)), kBackground);
    // Only what is drawn again, with the image's device pixels.
    const QRect plot = part.intersected(QRect(kLabelWidth, kRulerHeight, plotWidth(), rowTop(kRowCount) - kRulerHeight));
    if (!plot.isEmpty())
        traces_.paint(painter, QPoint(kLabelWidth, kRulerHeight), plot.translated(-kLabelWidth, -kRulerHeight));
    if (part.top() < kRulerHeight)
        paintRuler(painter, part);
    paintBusValues(painter, part);
    for (int row = 0; row < int(decoded_.size()); ++row)
        paintDecoderRow(painter, part, row);
    // The order is the depth: marks go over traces and annotations, and the labels come last, so
    // that they cover what a mark's letter reaches left of the plot.
    paintMarks(painter);
    if (part.left() < kLabelWidth)
        paintLabels(painter, part);
}

void TraceView::paintRuler(QPainter& painter, const QRect& dirty)
{
    const int64_t origin = zeroNs_;
    // The step depends on the zoom alone and the unit on the whole window, not on the strip, so a
    // strip drawn by itself matches the labels that were left standing.
    const int64_t step = rulerStep(nsPerPixel(), kTickSpacing);
    // Only the ticks whose labels reach into what is drawn again are written out.
    const int64_t from = std::max(startNs(), timeAtX(dirty.left() - kTickSpacing));
    const int64_t to = std::min(endNs(), timeAtX(dirty.right() + 1));
    // Ticks are multiples of the step counted from the zero time, so the range goes in relative to
    // it and each tick has it added back.
    for (const Tick& tick : rulerTicks(from - origin, to - origin, step, startNs() - origin, endNs() - origin)) {
        const int x = xOfTime(tick.ns + origin);
        if (x + kTickSpacing < dirty.left() || x > dirty.right())
            continue; // its label does not reach into what is drawn again
        painter.setPen(kGrid);
        painter.drawLine(x, kRulerHeight - 6, x, kRulerHeight - 1);
        painter.drawPixmap(x + 3, 2, rulerLabel(tick.label));
    }
    painter.setPen(kGrid);
    painter.drawLine(kLabelWidth, kRulerHeight - 1, width(), kRulerHeight - 1);
}

const QPixmap& TraceView::rulerLabel(const QString& text)
{
    const int scale = pixelScale();
    auto found = rulerLabels_.find(text);
    // The scale is compared too: after a move to a screen of another density the old pixmap has
    // the wrong size, and the insert below replaces it under the same text.
    if (found != rulerLabels_.end() && found->devicePixelRatio() == scale)
        return *found;
    // Emptied as a whole; labels still in use are made again when next drawn. A returned reference
    // therefore holds just until the next call, and paintRuler draws it at once.
    if (rulerLabels_.size() >= kRulerLabelsKept)
        rulerLabels_.clear();
    QPixmap label(QSize(kTickSpacing - 6, kRulerHeight - 6) * scale);
    label.setDevicePixelRatio(scale);
    label.fill(kBackground);
    QPainter painter(&label);
    painter.setFont(font());
    painter.setPen(kText);
    painter.drawText(0, 0, kTickSpacing - 6, kRulerHeight - 6, Qt::AlignLeft | Qt::AlignVCenter, text);
    // Painting has to be over before the pixmap is copied into the cache.
    painter.end();
    return *rulerLabels_.insert(text, label);
}

void TraceView::paintLabels(QPainter& painter, const QRect& part)
{
    const auto valueRect = [this](int row) { return QRect(4, rowTop(row), kLabelWidth - 10, kRowHeight); };
    const int scale = pixelScale();
    // A null pixmap has height 0, so assigning an empty QPixmap to labels_ is enough to have the
    // names drawn again; a new height or scale shows up here as well.
    if (labels_.height() != height() * scale) {
        labels_ = QPixmap(kLabelWidth * scale, height() * scale);
        labels_.setDevicePixelRatio(scale);
        labels_.fill(kBackground);
        QPainter names(&labels_);
        names.setFont(font());
        names.setPen(kGrid);
        names.drawLine(kLabelWidth - 1, 0, kLabelWidth - 1, height());
        names.setPen(kText);
        names.drawText(valueRect(0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DATA"));
        names.setPen(kText);
        for (int row = 0; row < int(decoded_.size()); ++row)
            names.drawText(valueRect(kRowCount + row), Qt::AlignLeft | Qt::AlignVCenter, decoded_[size_t(row)].name);
        for (int line = 0; line < portlines::kCount; ++line) {
            names.setPen(look::lineColour(line));
            names.drawText(valueRect(line + 1), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::fromLatin1(portlines::kLines[size_t(line)].name));
        }
    }
    // Laid down first, this also wipes the old values; the new ones are then written at the right
    // end of the rows.
    painter.drawPixmap(0, 0, labels_);
    const std::optional<int64_t> cursor = cursorNs();
    if (!cursor)
        return;
    const uint32_t lines = linesAt(*cursor);
    painter.setPen(kText);
    if (valueRect(0).intersects(part))
        painter.drawText(valueRect(0), Qt::AlignRight | Qt::AlignVCenter,
                         (lines & portlines::kDataKnown) ? hexByte(portlines::dataByte(lines)) : QStringLiteral("x"));
    for (int line = 0; line < portlines::kCount; ++line) {
        if (!valueRect(line + 1).intersects(part))
            continue;
        const bool known = portlines::known(lines, line);
        painter.setPen(known ? kText : kUnknownText);
        painter.drawText(valueRect(line + 1), Qt::AlignRight | Qt::AlignVCenter,
                         known ? QString::number(int(portlines::level(lines, line))) : QStringLiteral("x"));
    }
}

// The byte in hex inside every stretch of the bus row wide enough to hold it.
void TraceView::paintBusValues(QPainter& painter, const QRect& part)
{
    if (!part.intersects(QRect(kLabelWidth, rowTop(0), plotWidth(), kRowHeight)))
        return;
    const int textWidth = busTextWidth_;
    painter.setPen(kGroupColours[0]);
    int runStart = 0;
    // -1 stands for columns without one known, unchanging byte. It equals no byte value, so such
    // columns part the runs and get no text.
    int runValue = -1;
    // end is the first column after the run. Runs are cut at the edges of the plot, so a value is
    // centred in the stretch that can be seen.
    auto finishRun = [&](int end) {
        const QRect run(kLabelWidth + runStart, rowTop(0), end - runStart, kRowHeight);
        if (runValue >= 0 && end - runStart > textWidth && run.intersects(part))
            painter.drawText(run, Qt::AlignCenter, hexByte(uint8_t(runValue)));
    };
    const std::vector<TraceImage::Column>& columns = traces_.columns();
    for (int x = 0; x < int(columns.size()); ++x) {
        const PortRecorder::Span& span = columns[size_t(x)].span;
        // span.all is the AND and span.any the OR of the column's levels, so equal low eight bits
        // mean that the byte had one value throughout.
        const bool steady = !columns[size_t(x)].empty && (span.all & portlines::kDataKnown)
                            && ((span.all ^ span.any) & 0xFF) == 0;
        const int value = steady ? int(span.all & 0xFF) : -1;
        if (value == runValue)
            continue;
        finishRun(x);
        runStart = x;
        runValue = value;
    }
    // No change of value closes the last run, so it is finished here.
    finishRun(int(columns.size()));
}

// Each annotation as a box over its samples, its text inside when it fits. Annotations narrower than a few
// pixels are drawn as one filled column each pixel, so a zoomed-out view of thousands costs what the screen shows.
void TraceView::paintDecoderRow(QPainter& painter, const QRect& part, int row)
{
    const int top = rowTop(kRowCount + row) + 2;
    const int height = kRowHeight - 4;
    if (!part.intersects(QRect(kLabelWidth, top, plotWidth(), height)))
        return;
    const std::vector<Annotation>& annotations = decoded_[size_t(row)].annotations;
    const QFontMetrics metrics(font());
    const auto first = std::lower_bound(annotations.begin(), annotations.end(), startNs(),
                                        [](const Annotation& a, int64_t ns) { return a.endNs < ns; });
    // The clip is narrowed to this row so that boxes starting outside the plot do not run over the
    // labels; restoring it gives the next rows and the marks the strip's own clip again.
    painter.save();
    painter.setClipRect(QRect(kLabelWidth, top, plotWidth(), height), Qt::IntersectClip);
    int filledTo = kLabelWidth - 1; // the narrow ones are drawn up to this column
    for (auto a = first; a != annotations.end() && a->startNs <= endNs(); ++a) {
        const int left = xOfTime(a->startNs);
        const int width = xOfTime(a->endNs) - left;
        if (width < kNarrowAnnotation) {
            if (left + width > filledTo) {
                painter.fillRect(QRect(std::max(left, filledTo + 1), top, std::max(1, left + width - filledTo), height),
                                 kDecoderColour);
                filledTo = left + width;
            }
            continue;
        }
        const QRect box(left, top, width, height);
        if (!box.adjusted(0, 0, 1, 1).intersects(part)) // with its outline
            continue;
        painter.setPen(kDecoderColour);
        painter.setBrush(kDecoderColour.darker(300));
        painter.drawRect(box);
        // Keeps two pixels free at each side; a box too small for its whole text stays blank.
        if (metrics.horizontalAdvance(a->text) <= width - 4) {
            painter.setPen(kText);
            painter.drawText(box, Qt::AlignCenter, a->text);
        }
    }
    painter.restore();
}

void TraceView::paintMarks(QPainter& painter)
{
    const int bottom = rowTop(kRowCount);
    const auto firstShown = std::lower_bound(triggerMarks_.begin(), triggerMarks_.end(), startNs());
    for (auto mark = firstShown; mark != triggerMarks_.end() && *mark <= endNs(); ++mark)
        triggerMarker_.paint(painter, xOfTime(*mark), kRulerHeight, bottom);
    for (const Marker& marker : markers_) {
        if (!marker.time())
            continue;
        const int x = xOfTime(*marker.time());
        // columnOf holds far times at large column numbers, so a marker far away gives an x
        // outside the plot and is left out here.
        if (x >= kLabelWidth && x <= width())
            marker.paint(painter, x, kRulerHeight, bottom);
    }
    if (cursorX_) {
        painter.setPen(QPen(kText, 1, Qt::DotLine));
        painter.drawLine(*cursorX_, kRulerHeight, *cursorX_, bottom);
    }
}

void TraceView::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 units and finer wheels send fractions: half a notch gives a factor of about
    // 0.71. Turning forward gives a factor below 1, which zooms in.
    const double notches = event->angleDelta().y() / 120.0;
    const double step = (event->modifiers() & Qt::ControlModifier) ? kFineZoomStep : kZoomStep;
    // A purely sideways turn has no notches; zooming by 1 would still stop following.
    if (notches != 0)
        zoomAt(int(event->position().x()), std::pow(step, notches));
    event->accept();
}

void TraceView::keyPressEvent(QKeyEvent* event)
{
    // The keys zoom about the pointer when it is over the plot, else about the middle.
    const int x = cursorX_.value_or(kLabelWidth + plotWidth() / 2);
    const int panStep = std::max(1, plotWidth() / 8);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAt(x, kZoomStep);
        break;
    case Qt::Key_Minus:
        zoomAt(x, 1 / kZoomStep);
        break;
    case Qt::Key_Left:
        // Left goes to earlier time, which means moving the picture right.
        panByPixels(panStep);
        break;
    case Qt::Key_Right:
        panByPixels(-panStep);
        break;
    case Qt::Key_Home:
        setWindow(recordedFrom(), nsPerPixel());
        break;
    case Qt::Key_End:
        setFollowing(true);
        break;
    default:
        QWidget::keyPressEvent(event);
        // QWidget ignores keys it has no use for, so that a parent can have them; accepting the
        // event here would take that away.
        return;
    }
    event->accept();
}

void TraceView::mousePressEvent(QMouseEvent* event)
{
    pressAt_ = event->position().toPoint();
    // The drag is measured from the press, not from the last move, so steps do not add up errors:
    // 50 pixels right at 1e6 ns a pixel is a start 50 ms before this one.
    pressStartNs_ = startNs();
    dragging_ = false;
}

void TraceView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (pressAt_ && (event->buttons() & Qt::LeftButton)) {
        const int dx = at.x() - pressAt_->x();
        // Once set it stays until the release, so coming back to the starting point does not turn
        // a drag into a click.
        if (std::abs(dx) >= kDragThreshold)
            dragging_ = true;
        if (dragging_)
            setWindow(pressStartNs_ - dx * window_.nsPerPixel(), nsPerPixel());
    }
    cursorX_ = at.x() >= kLabelWidth ? std::optional<int>(at.x()) : std::nullopt;
    // Row 0 is the bus, so a line's row is its number plus one. The ruler is ruled out first,
    // because a small negative y would divide to row 0.
    const int row = at.y() >= kRulerHeight ? (at.y() - kRulerHeight) / kRowHeight : -1;
    lineUnderPointer_ = row >= 1 && row < kRowCount ? std::optional<int>(row - 1) : std::nullopt;
    update();
    emit cursorMoved();
}

void TraceView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Dragging needs the left button, so a right press that wandered with the left one up still
    // sets its marker where it is released.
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
    lineUnderPointer_.reset();
    update();
    emit cursorMoved();
}

void TraceView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        measureText();
    QWidget::changeEvent(event);
}

void TraceView::measureText()
{
    // Measured once per font, since paintBusValues needs it in each painting. Both pixmap caches
    // hold text in the old font and go with it.
    busTextWidth_ = QFontMetrics(font()).horizontalAdvance(QStringLiteral("FF")) + 6;
    labels_ = QPixmap();
    rulerLabels_.clear();
}

void TraceView::resizeEvent(QResizeEvent*)
{
    labels_ = QPixmap();
    // A new width puts the right edge at another time; while following, the newest time is brought
    // back to it.
    window_.follow(plotWidth(), recording_.now());
    emit windowChanged();
}

} // namespace diagram
