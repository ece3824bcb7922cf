// Frames at the screen's rate: what they repaint, and that the picture on the screen, moved and drawn in
// parts, stays what drawing the whole view shows.
#include "tests/diagram/diagramfixture.h"

#include <QPaintEvent>
#include <QScreen>

namespace {

using diagram::TraceView;

// The view's paints and the area they cover.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    int64_t area = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                area += int64_t(rect.width()) * rect.height();
        }
        return false;
    }
};

class FramesTest : public DiagramTest {
protected:
    // A frame: the frame timer's work, then whatever it asked to repaint.
    void frame()
    {
        window.refresh();
        QApplication::processEvents();
    }
    // What the screen shows of the view: the window's backing store, not a fresh drawing.
    QImage onScreen() const
    {
        const QPoint at = view->mapTo(&window, QPoint(0, 0));
        return window.screen()->grabWindow(window.winId(), at.x(), at.y(), view->width(), view->height()).toImage();
    }
};

TEST_F(FramesTest, NothingIsRepaintedWhileNothingInViewMoved)
{
    out(DataPort, 0x01);
    advanceMs(2000);
    showFrom(0, 1e6); // the first second or so: all of it past
    QApplication::processEvents();
    PaintWatch watch(view);
    for (int i = 0; i < 50; ++i) { // a script goes on after the view's end
        clock.advance(16);
        out(DataPort, uint8_t(i));
        frame();
    }
    EXPECT_EQ(watch.paints, 0);

    view->setFollowing(true);
    QApplication::processEvents();
    watch.paints = 0;
    for (int i = 0; i < 10; ++i) // following, while the clock stands still
        frame();
    EXPECT_EQ(watch.paints, 0);

    mouse(QEvent::MouseMove, 400, Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_GT(watch.paints, 0); // input is shown
}

// A 1 ms script followed over three seconds (the ruler's unit changes on the way), with both markers set and
// the pointer resting over the plot: every frame is painted, and the screen shows what drawing the whole view
// shows.
TEST_F(FramesTest, FollowingPaintsEveryFrameAndShowsTheWholePicture)
{
    view->setMarker(0, 300 * kMs);
    view->setMarker(1, 1400 * kMs);
    mouse(QEvent::MouseMove, 500, Qt::NoButton, Qt::NoButton, rowY(0));
    QApplication::processEvents();
    ASSERT_TRUE(view->following());
    PaintWatch watch(view);
    int64_t ms = 0;
    for (int frameNumber = 1; frameNumber <= 190; ++frameNumber) {
        for (int i = 0; i < 16; ++i, ++ms) {
            clock.advance(1);
            out(DataPort, uint8_t(ms % 7 == 0 ? ms : 0x55));
            if (ms % 5 == 0)
                recorder.portAccessed(StatusPort, uint8_t(ms % 10 == 0 ? 0x78 : 0x40), false);
        }
        frame();
        if (frameNumber % 30 == 0) {
            const QImage shown = onScreen();
            EXPECT_TRUE(samePicture(shown, view->grab().toImage().convertToFormat(shown.format())))
                << clock.nowMs() << " ms";
        }
    }
    EXPECT_GE(watch.paints, 190);
}

// The view stands still with now inside it: a new moment repaints the columns from the last frame's now on,
// the bus's row and the names, not the whole view.
TEST_F(FramesTest, ANewMomentInAStillViewRepaintsFromTheLastFrameOn)
{
    out(DataPort, 0x01);
    advanceMs(2000);
    showFrom(1900, 1e6); // now at column 100
    QApplication::processEvents();
    PaintWatch watch(view);
    clock.advance(16);
    out(DataPort, 0x02);
    frame();
    EXPECT_EQ(watch.paints, 1);
    const int64_t viewArea = int64_t(view->width()) * view->height();
    EXPECT_LT(watch.area, viewArea * 9 / 10) << watch.area << " of " << viewArea;
    const QImage shown = onScreen();
    const int d0High = TraceView::kRulerHeight + TraceView::kRowHeight + 4;
    EXPECT_NE(shown.pixel(view->xOfTime(2010 * kMs), d0High), shown.pixel(view->xOfTime(2010 * kMs), d0High + 8));
}

// Panning by a few columns either way moves the kept picture both ways round: it shows what a fresh drawing of
// the same window shows.
TEST_F(FramesTest, PanningByAFewColumnsShowsWhatAFreshDrawingShows)
{
    for (int ms = 0; ms < 3000; ++ms) {
        clock.advance(1);
        out(DataPort, uint8_t(ms * 37));
        out(ControlPort, uint8_t(ms / 50));
        if (ms % 16 == 0)
            frame();
    }
    for (int dx : {7, 30, -5, -41, 300, -299}) {
        view->panByPixels(dx);
        QApplication::processEvents();
        TraceView fresh(recorder);
        fresh.resize(view->size());
        fresh.setFont(view->font());
        fresh.setWindow(view->startNs(), view->nsPerPixel());
        EXPECT_TRUE(samePicture(onScreen(), fresh.grab().toImage().convertToFormat(onScreen().format())))
            << "after panning by " << dx;
    }
}

} // namespace
