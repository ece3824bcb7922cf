#pragma once
// The traces as a picture, one column of pixels per column of the time window, kept from frame to frame: each
// column finds its moments by binary search and draws at most one segment per line, from the recording's block
// summaries. When the window has moved by whole columns the picture is a ring that only moves where the
// window's first column is, and only the columns that are new, that hold moments stored since, or that lost
// moments that fell off are drawn again.
//
// The picture is drawn at a whole device pixel scale, so that it stays sharp on a high-density screen.
#include "diagram/timewindow.h"
#include "port/portrecorder.h"

#include <QImage>

class QPainter;
class QPoint;
class QRect;

#include <vector>

namespace diagram {

class TraceImage {
public:
    // What one pixel column's moments did on the pins: AND and OR of their levels, or nothing stored there.
    struct Column {
        PortRecorder::Span span;
        bool empty = true;
    };

    explicit TraceImage(const PortRecorder& recording) : recording_(recording) {}

    // Brings the picture up to date with the window over columns × height logical pixels at scale device
    // pixels to one.
    void update(const TimeWindow& window, int columns, int height, int scale);
    // Draws part (in the window's columns and logical pixels) of the picture with its top left at at.
    void paint(QPainter& painter, const QPoint& at, const QRect& part) const;
    // Device pixels, with the scale as its device pixel ratio; the window's first column is at origin().
    const QImage& image() const { return image_; }
    int origin() const { return origin_; }
    const std::vector<Column>& columns() const { return columns_; }
    // The lines drawn alike in every column, as bits of the lines' word: moving their rows sideways changes
    // none of their pixels.
    uint32_t steadyLines() const;

private:
    void drawColumns(int from, int to);
    void clearColumns(int from, int to);
    void drawColumn(int x);

    const PortRecorder& recording_;
    QImage image_;
    std::vector<Column> columns_;
    // What the picture was drawn from; window_ is its copy of the time window.
    TimeWindow window_{0};
    int scale_ = 1;
    int origin_ = 0;
    int64_t drawnNow_ = 0;
    uint64_t drawnFirst_ = 0;
};

} // namespace diagram
