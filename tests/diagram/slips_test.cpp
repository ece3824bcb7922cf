// Cases the diagram's first tests let pass, each pinned: the picture at an edge, the bus closing for any bit,
// what the cursor reads exactly at a change, how clicks, drags and snaps decide, and sampling refused.
#include "port/portlines.h"
#include "tests/diagram/diagramfixture.h"

#include <QCheckBox>
#include <QImage>

namespace {

using diagram::TraceView;

class Slips : public DiagramTest {
protected:
    static int highY(int line) { return TraceView::kRulerHeight + (line + 1) * TraceView::kRowHeight + 4; }
    static int lowY(int line) { return TraceView::kRulerHeight + (line + 2) * TraceView::kRowHeight - 4; }
    // Every pixel of column x from y0 to y1 differs from the background.
    static bool strokeDown(const QImage& image, int x, int y0, int y1, QRgb background)
    {
        for (int y = y0; y <= y1; ++y)
            if (image.pixel(x, y) == background)
                return false;
        return true;
    }
};

// The edge lies inside a column (at 1.5 ms of a 1 ms column from 1 ms): that column is drawn across both levels.
TEST_F(Slips, TheColumnHoldingAnEdgeDrawsTheStrokeAcrossBothLevels)
{
    out(DataPort, 0x00);
    advanceMs(1);
    extraNs = 500'000;
    out(DataPort, 0x01);
    extraNs = 0;
    advanceMs(10);
    showFrom(0, 1e6);
    const QImage image = view->grab().toImage();
    const QRgb background = image.pixel(view->width() - 2, lowY(0) - 5);
    const int x = view->xOfTime(1'500'000);
    EXPECT_EQ(x, view->xOfTime(1'000'000)); // the same column as its start
    EXPECT_TRUE(strokeDown(image, x, highY(0), lowY(0), background));
    EXPECT_FALSE(strokeDown(image, x + 1, highY(0), lowY(0), background));
    EXPECT_FALSE(strokeDown(image, x - 1, highY(0), lowY(0), background));
}

// The bus closes where its byte changes, whichever bit it is, D7 included.
TEST_F(Slips, AChangeOfD7AloneClosesTheBus)
{
    out(DataPort, 0x00);
    advanceMs(5);
    out(DataPort, 0x80);
    advanceMs(5);
    showFrom(0, 1e6);
    const QImage image = view->grab().toImage();
    const int top = TraceView::kRulerHeight + 4, bottom = TraceView::kRulerHeight + TraceView::kRowHeight - 4;
    const QRgb background = image.pixel(view->width() - 2, top + 5);
    EXPECT_TRUE(strokeDown(image, view->xOfTime(5 * kMs), top, bottom, background));
    EXPECT_FALSE(strokeDown(image, view->xOfTime(3 * kMs), top, bottom, background)); // two rails only
}

TEST_F(Slips, TheCursorExactlyOnAChangeShowsTheNewLines)
{
    out(DataPort, 0x0F);
    advanceMs(10);
    out(DataPort, 0xF0);
    advanceMs(10);
    showFrom(0, 1e6);
    mouse(QEvent::MouseMove, view->xOfTime(10 * kMs), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(view->cursorNs(), 10 * kMs);
    EXPECT_EQ(portlines::dataByte(view->linesAt(*view->cursorNs())), 0xF0);
}

// Status reads that see the same lines are moments but not edges: a click among them snaps to the real edge.
TEST_F(Slips, AClickNearStatusReadsThatChangeNothingSnapsToARealEdge)
{
    recorder.portAccessed(StatusPort, 0x78, false);
    for (int ms = 1; ms <= 20; ++ms) {
        advanceMs(1);
        if (ms == 10)
            out(DataPort, 0x01);
        recorder.portAccessed(StatusPort, 0x78, false);
    }
    showFrom(0, 0.5e6); // 0.5 ms a pixel: the reads stand 2 pixels apart, the edge 4 pixels off
    click(view->xOfTime(12 * kMs), Qt::LeftButton);
    EXPECT_EQ(view->marker(0), 10 * kMs);
}

// Two edges equally far from the click: the earlier one wins.
TEST_F(Slips, ATieInSnapDistanceGoesToTheEarlierEdge)
{
    advanceMs(10);
    out(DataPort, 0x01);
    advanceMs(2);
    out(DataPort, 0x00);
    advanceMs(10);
    showFrom(0, 0.5e6);
    click(view->xOfTime(11 * kMs), Qt::LeftButton);
    EXPECT_EQ(view->marker(0), 10 * kMs);
}

// A press that moves the drag threshold (3 pixels) pans and sets no marker; one pixel less is a click.
TEST_F(Slips, ADragSetsNoMarkerFromExactlyTheThresholdOn)
{
    advanceMs(100);
    showFrom(0, 1e6);
    const int x = view->xOfTime(50 * kMs);
    mouse(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, x + 3, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, x + 3, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->marker(0));
    EXPECT_EQ(view->startNs(), -3 * kMs);

    showFrom(0, 1e6);
    mouse(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, x + 2, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, x + 2, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(view->marker(0));
    EXPECT_EQ(view->startNs(), 0);
}

TEST_F(Slips, InputSamplingUnticksItselfWhenTheTimersRefuseIt)
{
    clock.refuse = [](uint32_t, platform::TimerKind) { return true; };
    window.SampleBox->setChecked(true);
    EXPECT_FALSE(window.SampleBox->isChecked());
    advanceMs(100);
    EXPECT_TRUE(driver.trace.empty());
}

} // namespace
