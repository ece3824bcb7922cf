#pragma once
// The diagram itself: a time ruler, the data bus in hex and the seventeen lines over time, drawn from a
// recording. Drawing costs what the screen shows: each pixel column finds its moments by binary search and
// draws at most one segment per line, from the recording's block summaries. The traces are kept as an image;
// while following, a frame moves it by whole columns and draws only the columns that are new or changed.
//
// The mouse: the wheel zooms about the pointer, dragging pans, a left click sets marker A and a right click
// marker B (each snapping to the nearest edge within a few pixels).
#include "port/portrecorder.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace diagram {

class TraceView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 110;
    static constexpr int kRulerHeight = 24;
    static constexpr int kRowHeight = 20;
    static constexpr int kRowCount = 18; // the data bus, then the seventeen lines
    // From a few microseconds to hours across the screen.
    static constexpr double kMinNsPerPixel = 10;
    static constexpr double kMaxNsPerPixel = 1e11;
    static constexpr double kDefaultNsPerPixel = 1e6;
    static constexpr int kSnapPixels = 6;

    explicit TraceView(PortRecorder& recording, QWidget* parent = nullptr);

    // The plot's time window, in the recording's clock.
    int plotWidth() const;
    int64_t startNs() const { return startNs_; }
    int64_t endNs() const { return startNs_ + plotWidth() * nsPerPixel_; }
    // Whole nanoseconds, so that columns fall on exact times and the image can move by whole columns.
    double nsPerPixel() const { return double(nsPerPixel_); }
    int64_t timeAtX(int x) const;
    int xOfTime(int64_t ns) const;

    // Moving the window by hand stops following; nsPerPixel is rounded to whole nanoseconds.
    void setWindow(int64_t startNs, double nsPerPixel);
    // Zooms by factor (below 1 zooms in) about widget column x; while following, the newest time stays at the
    // right edge.
    void zoomAt(int x, double factor);
    void panByPixels(int dx);

    bool following() const { return following_; }
    void setFollowing(bool following);

    // Markers 0 (A) and 1 (B).
    const std::optional<int64_t>& marker(int which) const { return markers_[which]; }
    void setMarker(int which, int64_t ns);
    std::optional<int64_t> markerDelta() const;
    std::optional<int64_t> cursorNs() const;
    // The lines at a time: the last stored moment at or before it, 0 (all unknown) before the first.
    uint32_t linesAt(int64_t ns) const;
    // The time of the nearest edge within a few pixels of ns, or ns itself.
    int64_t snapped(int64_t ns) const;

    // Called at the screen's rate: follows the newest time and repaints only when something changed.
    void refresh();

signals:
    void windowChanged();
    void followingChanged(bool following);
    void markersChanged();
    void cursorMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What one pixel column's moments did: AND and OR of their lines, or nothing stored there.
    struct Column {
        PortRecorder::Span span;
        bool empty = true;
    };
    void followNewest();
    // Brings the trace image up to date: moves it by whole columns when it can, then draws the columns
    // that are new, that hold moments stored since, or that lost moments that fell off.
    void updateTraces();
    void drawColumns(int from, int to);
    void drawColumn(int x);
    void paintRuler(QPainter& painter);
    void paintLabels(QPainter& painter);
    void paintBusValues(QPainter& painter);
    void paintMarks(QPainter& painter);
    int rowTop(int row) const { return kRulerHeight + row * kRowHeight; }
    int64_t columnStart(int x) const { return startNs_ + x * nsPerPixel_; }

    PortRecorder& recording_;
    int64_t startNs_;
    int64_t nsPerPixel_ = int64_t(kDefaultNsPerPixel);
    bool following_ = true;
    std::array<std::optional<int64_t>, 2> markers_;
    std::optional<int> cursorX_;
    uint64_t seenEnd_ = 0;
    // The traces as last drawn, and what they were drawn from.
    QImage traces_;
    std::vector<Column> columns_;
    int64_t tracesStart_ = 0;
    int64_t tracesNsPerPixel_ = 0;
    int64_t tracesNow_ = 0;
    uint64_t tracesFirst_ = 0;
    QPixmap labels_;
    // A press becomes a drag once the pointer moves a few pixels; otherwise its release sets a marker.
    std::optional<QPoint> pressAt_;
    int64_t pressStartNs_ = 0;
    bool dragging_ = false;
};

} // namespace diagram
