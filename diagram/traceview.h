#pragma once
// The diagram itself: a time ruler, the data bus in hex and the seventeen lines over time, drawn from a
// recording. The time window (diagram/timewindow.h) says what it shows, the trace image (diagram/traceimage.h)
// draws the traces at what the screen shows costs; this widget paints them with the ruler, the names, the
// values under the pointer and the markers, and takes the mouse.
//
// The mouse: the wheel zooms about the pointer (2× a notch, finer with Ctrl), dragging pans, a left click sets
// marker A and a right click marker B (each snapping to the nearest edge within a few pixels). The keys: + and -
// zoom, the arrows pan, Home goes to the recording's start and End follows the newest time again.
#include "diagram/decoder.h"
#include "diagram/look.h"
#include "diagram/marker.h"
#include "diagram/timewindow.h"
#include "diagram/traceimage.h"
#include "port/portrecorder.h"

#include <QHash>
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
    static constexpr int kRowHeight = look::kRowHeight;
    static constexpr int kRowCount = look::kRowCount;
    static constexpr double kMinNsPerPixel = TimeWindow::kMinNsPerPixel;
    static constexpr double kMaxNsPerPixel = TimeWindow::kMaxNsPerPixel;
    static constexpr int kSnapPixels = 6;

    explicit TraceView(PortRecorder& recording, QWidget* parent = nullptr);

    // The plot's time window, in the recording's clock.
    int plotWidth() const;
    int64_t startNs() const { return window_.startNs(); }
    int64_t endNs() const { return window_.endNs(plotWidth()); }
    // Whole nanoseconds, so that columns fall on exact times and the image can move by whole columns.
    double nsPerPixel() const { return double(window_.nsPerPixel()); }
    int64_t timeAtX(int x) const;
    int xOfTime(int64_t ns) const;

    // Moving the window by hand stops following; nsPerPixel is rounded to whole nanoseconds.
    void setWindow(int64_t startNs, double nsPerPixel);
    // Zooms by factor (below 1 zooms in) about widget column x, whose time stays where it is; stops following.
    void zoomAt(int x, double factor);
    // Shows everything recorded, from its oldest moment to now.
    void fitRecording();
    // The oldest moment recorded, or start-up when nothing is.
    int64_t recordedFrom() const;
    void panByPixels(int dx);

    bool following() const { return window_.following(); }
    void setFollowing(bool following);

    // The time the ruler and the readouts count from: start-up at first.
    int64_t zeroNs() const { return zeroNs_; }
    void setZeroNs(int64_t ns);

    // Markers 0 (A) and 1 (B).
    const std::optional<int64_t>& marker(int which) const { return markers_[size_t(which)].time(); }
    void setMarker(int which, int64_t ns);
    std::optional<int64_t> markerDelta() const;
    // A decoder's annotations, a row each under the lines, labelled with its name; none takes them away.
    void setDecoderRows(std::vector<DecodedRow> rows);
    const std::vector<DecodedRow>& decoderRows() const { return decoded_; }
    // The annotations of one row, none when there is no such row.
    const std::vector<Annotation>& decoderRow(size_t row = 0) const;

    // The trigger's matches, marked T, in time order.
    const std::vector<int64_t>& triggerMarks() const { return triggerMarks_; }
    void addTriggerMark(int64_t ns);
    void clearTriggerMarks();
    std::optional<int64_t> cursorNs() const;
    // The line (0..16) whose row the pointer is over.
    std::optional<int> lineUnderPointer() const { return lineUnderPointer_; }
    // The lines' pin levels at a time: the last stored moment at or before it, 0 (all unknown) before the first.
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
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // After the window moved: repaint and tell, and tell when that stopped following.
    void windowMoved(bool wasFollowing);
    // Marks for repainting what a frame changed, after the window was before: nothing when nothing in view did.
    void showFrame(const TimeWindow& before);
    // Moves the lines' rows on the screen by the columns the window moved since before (all but the rows drawn
    // alike in every column, which look the same either way), so that only the columns that came in are drawn: the
    // columns moved, or nothing when the picture cannot be moved as it is and must be drawn again.
    std::optional<int> scrollLines(const TimeWindow& before);
    // Whether a trigger mark or a marker is drawn in the window, as it was before or is now.
    bool marksNear(const TimeWindow& before) const;
    // After the picture moved by scrolled columns: when the window went on in time and the labels keep their
    // unit, the ruler moves with it and only its edges are drawn again; otherwise all of it is.
    void moveRuler(const TimeWindow& before, int scrolled);
    // What part of the widget shows, the painter clipped to it.
    void paintPart(QPainter& painter, const QRect& part);
    void paintRuler(QPainter& painter, const QRect& dirty);
    // A tick's label, drawn once and kept: laying text out every frame costs more than the traces.
    const QPixmap& rulerLabel(const QString& text);
    void paintLabels(QPainter& painter, const QRect& part);
    // The widths and pictures of texts in the widget's font, taken again when it changes: shaping text each frame
    // costs more than drawing it.
    void measureText();
    void paintBusValues(QPainter& painter, const QRect& part);
    void paintMarks(QPainter& painter);
    void paintDecoderRow(QPainter& painter, const QRect& part, int row);
    // The lines' rows and the decoders' below them.
    int rowsShown() const { return kRowCount + int(decoded_.size()); }
    int rowTop(int row) const { return kRulerHeight + row * kRowHeight; }
    QRect rulerArea() const;
    // The plot's rows of the seventeen lines, and the pixel under them where the marks end.
    QRect linesArea() const;
    // Device pixels to one logical pixel, whole, so that the traces' columns stay sharp.
    int pixelScale() const;

    PortRecorder& recording_;
    TimeWindow window_;
    TraceImage traces_;
    int64_t zeroNs_;
    std::array<Marker, 2> markers_;
    Marker triggerMarker_;
    std::vector<int64_t> triggerMarks_;
    std::vector<DecodedRow> decoded_;
    std::optional<int> cursorX_;
    std::optional<int> lineUnderPointer_;
    // The recording as the last frame saw it.
    uint64_t seenEnd_ = 0;
    uint64_t seenFirst_ = 0;
    int64_t seenNowNs_ = 0;
    int busTextWidth_ = 0; // a byte in hex with room around it
    QPixmap labels_;
    QHash<QString, QPixmap> rulerLabels_;
    // A press becomes a drag once the pointer moves a few pixels; otherwise its release sets a marker.
    std::optional<QPoint> pressAt_;
    int64_t pressStartNs_ = 0;
    bool dragging_ = false;
};

} // namespace diagram
