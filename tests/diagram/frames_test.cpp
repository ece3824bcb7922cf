// Frames at the screen's rate: what they repaint, and that the picture on the screen, moved and drawn in
// parts, stays what drawing the whole view shows.
#include "tests/diagram/diagramfixture.h"
#include "tests/diagram/paintwatch.h"

#include <QBackingStore>
#include <QScreen>

namespace {

using diagram::TraceView;

class FramesTest : public DiagramTest {
protected:
    // A frame: the frame timer's work, then whatever it asked to repaint.
    void frame()
    {
        window.refresh();
        QApplication::processEvents();
    }
    // A frame of a 1 ms script, ms on: a data byte each millisecond, a status read every fifth.
    void scriptFrame(int64_t& ms)
    {
        for (int i = 0; i < 16; ++i, ++ms) {
            clock.advance(1);
            out(DataPort, uint8_t(ms % 7 == 0 ? ms : 0x55));
            if (ms % 5 == 0)
                recorder.portAccessed(StatusPort, uint8_t(ms % 10 == 0 ? 0x78 : 0x40), false);
        }
        frame();
    }
    // What the screen shows of the view: the window's backing store, not a fresh drawing. Read as it is, in device
    // pixels: the offscreen screen's grab cuts a scaled window to its size in pixels.
    QImage onScreen() const
    {
        const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
        if (!store)
            return {};
        const qreal scale = window.devicePixelRatioF();
        const QRect device(view->mapTo(&window, QPoint(0, 0)) * scale, view->size() * scale);
        QImage shown = store->copy(device);
        shown.setDevicePixelRatio(scale);
        return shown;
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
        scriptFrame(ms);
        if (frameNumber % 30 == 0) {
            const QImage shown = onScreen();
            EXPECT_TRUE(samePicture(shown, view->grab().toImage().convertToFormat(shown.format())))
                << clock.nowMs() << " ms";
        }
    }
    EXPECT_GE(watch.paints, 190);
}

// The control lines, unknown until the script first writes them, from then on at rest: the rows that showed
// nothing in every column so far now show something in some, and move with the picture.
TEST_F(FramesTest, LinesThatBecomeKnownMoveWithThePicture)
{
    ASSERT_TRUE(view->following());
    int64_t ms = 0;
    // From frame 60 on the script fills the view.
    for (int frameNumber = 1; frameNumber <= 80; ++frameNumber) {
        if (frameNumber == 60)
            out(ControlPort, 0x00); // the register as it reads before anything was written
        scriptFrame(ms);
        if (frameNumber == 65 || frameNumber == 75) {
            const QImage shown = onScreen();
            EXPECT_TRUE(samePicture(shown, view->grab().toImage().convertToFormat(shown.format())))
                << clock.nowMs() << " ms";
        }
    }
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

// Following a 1 ms script at zooms where a frame moves the picture by more than the plot across, by many columns,
// by a few and by less than one, with marks passing through the view, the pointer resting over it and a decoder
// row: at every check the screen shows what drawing the whole view shows. The suite runs this again on a screen
// of 2 device pixels to a pixel.
TEST_F(FramesTest, FollowingAtEachZoomShowsWhatDrawingTheWholeViewShows)
{
    struct Case {
        const char* name;
        double nsPerPixel;
        bool marks;
        bool pointer;
        bool decoder;
    };
    const Case cases[] = {
        {"10 us a column", 1e4, true, false, false},   {"100 us a column", 1e5, true, true, false},
        {"1 ms a column", 1e6, true, false, false},    {"1 ms a column, no marks", 1e6, false, true, true},
        {"3 ms a column", 3e6, true, true, true},      {"20 ms a column", 2e7, true, true, false},
    };
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    EXPECT_EQ(view->devicePixelRatioF(), scale.toDouble());
    int64_t ms = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at scale " + scale.toStdString());
        view->setWindow(view->startNs(), c.nsPerPixel);
        view->setFollowing(true);
        const int64_t span = view->endNs() - view->startNs();
        const int64_t nowNs = clock.nowMs() * kMs;
        // The marks enter from the right and leave at the left on the way.
        view->clearTriggerMarks();
        view->setMarker(0, c.marks ? nowNs + span / 4 : 0);
        view->setMarker(1, c.marks ? nowNs - span / 3 : 0);
        if (c.marks)
            view->addTriggerMark(nowNs - span * 2 / 3);
        std::vector<diagram::Annotation> annotations;
        for (int64_t ns = nowNs - span; c.decoder && ns < nowNs + 2 * span; ns += span / 40)
            annotations.push_back({ns, ns + span / 50, QStringLiteral("A5")});
        view->setDecoderRows(c.decoder ? std::vector<diagram::DecodedRow>{{QStringLiteral("spi MOSI"), std::move(annotations)}}
                                       : std::vector<diagram::DecodedRow>{});
        if (c.pointer) {
            mouse(QEvent::MouseMove, TraceView::kLabelWidth + view->plotWidth() / 2, Qt::NoButton, Qt::NoButton, rowY(3));
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(view, &leave);
        }
        QApplication::processEvents();
        const int frames = std::max<int>(12, int(span * 3 / 2 / (16 * kMs)));
        for (int frameNumber = 1; frameNumber <= frames; ++frameNumber) {
            scriptFrame(ms);
            if (frameNumber % std::max(1, frames / 4) == 0) {
                const QImage shown = onScreen();
                ASSERT_TRUE(samePicture(shown, view->grab().toImage().convertToFormat(shown.format())))
                    << "frame " << frameNumber << " of " << frames << ", " << clock.nowMs() << " ms";
            }
        }
    }
}

} // namespace
