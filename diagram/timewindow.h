#pragma once
// The stretch of time the diagram shows: where it starts, how many nanoseconds one column covers and whether
// it follows the newest time. Plain arithmetic, no widgets; the plot's width in columns is the caller's, passed
// where it matters, so that it is never out of date.
//
// A column covers a whole number of nanoseconds, so that columns fall on exact times and a picture of them
// can be moved by whole columns when the window moves.
#include <cstdint>

namespace diagram {

class TimeWindow {
public:
    // From a few microseconds to hours across the screen.
    static constexpr double kMinNsPerPixel = 10;
    static constexpr double kMaxNsPerPixel = 1e11;
    static constexpr double kDefaultNsPerPixel = 1e6;

    explicit TimeWindow(int64_t startNs) : startNs_(startNs) {}

    int64_t startNs() const { return startNs_; }
    int64_t endNs(int columns) const { return startNs_ + columns * nsPerPixel_; }
    int64_t nsPerPixel() const { return nsPerPixel_; }
    // The time column starts at (columns left of 0 and right of the plot too).
    int64_t columnStart(int column) const { return startNs_ + column * nsPerPixel_; }
    // The column that holds ns; far off either side is kept well inside int.
    int columnOf(int64_t ns) const;

    // Moving the window by hand stops following; nsPerPixel is clamped and rounded to whole nanoseconds.
    void set(int64_t startNs, double nsPerPixel);
    // Zooms by factor (below 1 zooms in) about column (clamped to the plot's columns): the time there stays
    // where it is, so a zoom stops following.
    void zoomAt(int column, double factor, int columns);
    // Shows [fromNs, toNs] across the columns, as closely as whole nanoseconds a column allow; stops following.
    void fit(int64_t fromNs, int64_t toNs, int columns);
    void panByColumns(int columns) { set(startNs_ - columns * nsPerPixel_, double(nsPerPixel_)); }

    bool following() const { return following_; }
    // Starting to follow moves the window to nowNs at once.
    void setFollowing(bool following, int columns, int64_t nowNs);
    // While following: moves the window by whole columns so that nowNs is at the right edge or just inside it.
    // True when the window moved.
    bool follow(int columns, int64_t nowNs);

private:
    void moveToNewest(int columns, int64_t nowNs);

    int64_t startNs_;
    int64_t nsPerPixel_ = int64_t(kDefaultNsPerPixel);
    bool following_ = true;
};

} // namespace diagram
