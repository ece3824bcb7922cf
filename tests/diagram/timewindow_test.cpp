// The diagram's time window without widgets: columns on exact times, zoom about a column, pan, following.
#include "diagram/timewindow.h"

#include <gtest/gtest.h>

namespace {

using diagram::TimeWindow;

constexpr int64_t kMs = 1'000'000;
constexpr int kColumns = 500;

TEST(TimeWindow, ColumnsFallOnWholeNanosecondsEitherSideOfTheStart)
{
    TimeWindow window(0);
    window.set(1000 * kMs, 2.6e6 + 0.4); // rounded to 2 600 000 ns
    EXPECT_EQ(window.nsPerPixel(), 2'600'000);
    EXPECT_FALSE(window.following());
    EXPECT_EQ(window.columnStart(10), 1026 * kMs);
    EXPECT_EQ(window.columnOf(1026 * kMs), 10);
    EXPECT_EQ(window.columnOf(1026 * kMs - 1), 9);
    EXPECT_EQ(window.columnOf(1000 * kMs - 1), -1); // just before the start is the column left of it
    EXPECT_EQ(window.columnOf(1000 * kMs - 2'600'000), -1);
    EXPECT_EQ(window.columnOf(1000 * kMs - 2'600'001), -2);
    EXPECT_EQ(window.endNs(kColumns), 1000 * kMs + kColumns * 2'600'000);
    EXPECT_EQ(window.columnOf(INT64_MAX / 2), 1 << 28); // far off stays inside int
}

TEST(TimeWindow, ScaleIsClampedFromMicrosecondsToHours)
{
    TimeWindow window(0);
    window.set(0, 1);
    EXPECT_EQ(window.nsPerPixel(), int64_t(TimeWindow::kMinNsPerPixel));
    window.set(0, 1e15);
    EXPECT_EQ(window.nsPerPixel(), int64_t(TimeWindow::kMaxNsPerPixel));
}

TEST(TimeWindow, ZoomKeepsTheTimeAtItsColumnWhenNotFollowing)
{
    TimeWindow window(0);
    window.set(1000 * kMs, 1e6);
    const int64_t under = window.columnStart(300);
    window.zoomAt(300, 0.5, kColumns);
    EXPECT_EQ(window.nsPerPixel(), 500'000);
    EXPECT_EQ(window.columnStart(300), under);
    // A column outside the plot zooms about the plot's nearer edge.
    const int64_t left = window.startNs();
    window.zoomAt(-40, 4, kColumns);
    EXPECT_EQ(window.startNs(), left);
}

TEST(TimeWindow, FollowingKeepsNowAtTheRightEdgeByWholeColumns)
{
    TimeWindow window(0);
    ASSERT_TRUE(window.following());
    EXPECT_TRUE(window.follow(kColumns, 2000 * kMs + 1));
    // Now is inside the last column, and the start stays on the old column grid.
    EXPECT_GE(window.endNs(kColumns), 2000 * kMs + 1);
    EXPECT_LT(window.endNs(kColumns) - window.nsPerPixel(), 2000 * kMs + 1);
    EXPECT_EQ(window.startNs() % window.nsPerPixel(), 0);
    EXPECT_FALSE(window.follow(kColumns, 2000 * kMs + 2)); // within the same column: nothing moves
}

// A zoom while following keeps the time under the pointer still, so it cannot keep following as well.
TEST(TimeWindow, ZoomWhileFollowingStopsFollowingAndKeepsTheTimeAtItsColumn)
{
    TimeWindow window(0);
    window.follow(kColumns, 3000 * kMs + 123);
    const int64_t under = window.columnStart(400);
    window.zoomAt(400, 0.5, kColumns);
    EXPECT_FALSE(window.following());
    EXPECT_EQ(window.columnStart(400), under);
    EXPECT_FALSE(window.follow(kColumns, 4000 * kMs));
    EXPECT_EQ(window.columnStart(400), under);
}

TEST(TimeWindow, FitShowsTheWholeSpanAcrossThePlot)
{
    TimeWindow window(0);
    window.fit(100 * kMs, 100 * kMs + 1'000'001, kColumns); // just over 2 µs a column
    EXPECT_FALSE(window.following());
    EXPECT_EQ(window.startNs(), 100 * kMs);
    EXPECT_EQ(window.nsPerPixel(), 2001);
    EXPECT_GE(window.endNs(kColumns), 100 * kMs + 1'000'001);
    window.fit(5, 5, kColumns); // nothing recorded yet: the finest zoom
    EXPECT_EQ(window.nsPerPixel(), int64_t(TimeWindow::kMinNsPerPixel));
}

TEST(TimeWindow, PanningStopsFollowingAndFollowingAgainJumpsToNow)
{
    TimeWindow window(0);
    window.follow(kColumns, 5000 * kMs);
    const int64_t start = window.startNs();
    window.panByColumns(100); // the picture moves right: earlier times come into view
    EXPECT_FALSE(window.following());
    EXPECT_EQ(window.startNs(), start - 100 * window.nsPerPixel());
    EXPECT_FALSE(window.follow(kColumns, 9000 * kMs));
    EXPECT_EQ(window.startNs(), start - 100 * window.nsPerPixel());
    window.setFollowing(true, kColumns, 9000 * kMs);
    EXPECT_EQ(window.endNs(kColumns), 9000 * kMs);
}

} // namespace
