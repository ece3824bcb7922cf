/*
 * Keeps a window of time as a start and a whole number of nanoseconds per column, converts times
 * to columns, and moves the start by hand or after the newest time.
 */
#include "diagram/timewindow.h"

#include <algorithm>
#include <cmath>

namespace diagram {

namespace {

int64_t wholeNsPerPixel(double nsPerPixel)
{
    return int64_t(std::llround(std::clamp(nsPerPixel, TimeWindow::kMinNsPerPixel, TimeWindow::kMaxNsPerPixel)));
}

} // namespace

int TimeWindow::columnOf(int64_t ns) const
{
    const int64_t offset = ns - startNs_;
    // Rounds down on both sides: at 10 ns a column, -1 ns is column -1, not 0.
    const int64_t column = offset >= 0 ? offset / nsPerPixel_ : -((-offset + nsPerPixel_ - 1) / nsPerPixel_);
    return int(std::clamp<int64_t>(column, -(1 << 28), 1 << 28));
}

void TimeWindow::set(int64_t startNs, double nsPerPixel)
{
    startNs_ = startNs;
    nsPerPixel_ = wholeNsPerPixel(nsPerPixel);
    following_ = false;
}

void TimeWindow::zoomAt(int column, double factor, int columns)
{
    column = std::clamp(column, 0, columns);
    const int64_t anchor = columnStart(column);
    set(anchor, double(nsPerPixel_) * factor);
    // set may have clamped or rounded the width, so the start comes from the width it kept.
    startNs_ = anchor - column * nsPerPixel_;
}

void TimeWindow::fit(int64_t fromNs, int64_t toNs, int columns)
{
    const int64_t span = std::max<int64_t>(toNs - fromNs, 1);
    set(fromNs, std::ceil(double(span) / std::max(columns, 1)));
}

void TimeWindow::setFollowing(bool following, int columns, int64_t nowNs)
{
    following_ = following;
    if (following_)
        moveToNewest(columns, nowNs);
}

bool TimeWindow::follow(int columns, int64_t nowNs)
{
    if (!following_)
        return false;
    const int64_t before = startNs_;
    moveToNewest(columns, nowNs);
    return startNs_ != before;
}

void TimeWindow::moveToNewest(int columns, int64_t nowNs)
{
    const int64_t behind = nowNs - endNs(columns);
    // Rounded up in whole columns: at 10 ns a column, 25 ns behind moves 3 on, 25 ns ahead moves 2
    // back.
    const int64_t moved = behind >= 0 ? (behind + nsPerPixel_ - 1) / nsPerPixel_ : -(-behind / nsPerPixel_);
    startNs_ += moved * nsPerPixel_;
}

} // namespace diagram
