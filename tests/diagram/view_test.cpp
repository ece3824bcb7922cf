// The diagram's view: following, zoom, pan, the scroll bar, the markers and what it draws.
#include "diagram/timeformat.h"
#include "port/portlines.h"
#include "tests/diagram/diagramfixture.h"
#include "tests/files/smalldisk.h"
#include "tests/support/files.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <random>

#include "tests/support/files.h"
#include "tests/support/vcdchanges.h"

namespace {

using diagram::TraceView;

TEST_F(DiagramTest, IsAWindowOfItsOwnThatDoesNotBlock)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Временная диаграмма"));
    EXPECT_TRUE(window.isWindow());
    EXPECT_FALSE(window.isModal());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DiagramTest, FollowsTheNewestTime)
{
    ASSERT_TRUE(view->following());
    advanceMs(5000);
    EXPECT_NEAR(double(view->endNs()), 5000.0 * kMs, view->nsPerPixel());
    out(DataPort, 1);
    advanceMs(250);
    EXPECT_NEAR(double(view->endNs()), 5250.0 * kMs, view->nsPerPixel());
    EXPECT_TRUE(window.FollowButton->isChecked());
}

TEST_F(DiagramTest, DraggingBackStopsFollowingAndTheButtonResumesIt)
{
    advanceMs(5000);
    const int64_t start = view->startNs();
    drag(500, 600);
    EXPECT_FALSE(view->following());
    EXPECT_FALSE(window.FollowButton->isChecked());
    EXPECT_NEAR(double(view->startNs()), double(start) - 100 * view->nsPerPixel(), 1.0);
    advanceMs(1000); // time goes on; the view stays where it was dragged
    EXPECT_NEAR(double(view->startNs()), double(start) - 100 * view->nsPerPixel(), 1.0);

    QTest::mouseClick(window.FollowButton, Qt::LeftButton);
    EXPECT_TRUE(view->following());
    EXPECT_NEAR(double(view->endNs()), 6000.0 * kMs, view->nsPerPixel());
}

TEST_F(DiagramTest, WheelZoomsAboutThePointerTwiceANotchAndFinerWithCtrl)
{
    advanceMs(10000);
    showFrom(1000, 1e6);
    const int x = TraceView::kLabelWidth + 300;
    const int64_t under = view->timeAtX(x);
    wheel(x, 1);
    EXPECT_NEAR(view->nsPerPixel(), 0.5e6, 1e-6);
    EXPECT_NEAR(double(view->timeAtX(x)), double(under), 1.0);
    wheel(x, -3);
    EXPECT_NEAR(view->nsPerPixel(), 4e6, 1e-6);
    EXPECT_NEAR(double(view->timeAtX(x)), double(under), 1.0);
    wheel(x, 4, Qt::ControlModifier); // four fine steps make one notch
    EXPECT_NEAR(view->nsPerPixel(), 2e6, 1.0);
    EXPECT_NEAR(double(view->timeAtX(x)), double(under), 1.0);
    EXPECT_FALSE(view->following());
}

TEST_F(DiagramTest, ZoomReachesFromMicrosecondsToHoursOnScreen)
{
    showFrom(0, 1e6);
    wheel(TraceView::kLabelWidth + 10, 100);
    EXPECT_EQ(view->nsPerPixel(), TraceView::kMinNsPerPixel);
    EXPECT_LT(view->endNs() - view->startNs(), 10'000); // under ten microseconds across
    wheel(TraceView::kLabelWidth + 10, -200);
    EXPECT_EQ(view->nsPerPixel(), TraceView::kMaxNsPerPixel);
    EXPECT_GT(view->endNs() - view->startNs(), 3600 * 1000 * kMs); // over an hour across
}

// Zooming while following leaves following, so that the time under the pointer stays under it; End follows again.
TEST_F(DiagramTest, ZoomWhileFollowingKeepsTheTimeUnderThePointerAndEndFollowsAgain)
{
    advanceMs(60000);
    ASSERT_TRUE(view->following());
    const int x = TraceView::kLabelWidth + 50;
    const int64_t under = view->timeAtX(x);
    wheel(x, 2);
    EXPECT_FALSE(view->following());
    EXPECT_FALSE(window.FollowButton->isChecked());
    EXPECT_LE(std::abs(double(view->timeAtX(x) - under)), view->nsPerPixel()); // within one pixel
    advanceMs(1000);
    EXPECT_LE(std::abs(double(view->timeAtX(x) - under)), view->nsPerPixel());

    QTest::keyClick(view, Qt::Key_End);
    EXPECT_TRUE(view->following());
    EXPECT_TRUE(window.FollowButton->isChecked());
    EXPECT_NEAR(double(view->endNs()), 61000.0 * kMs, view->nsPerPixel());
}

// The keys: + and - zoom about the pointer, the arrows pan an eighth of the plot, Home shows the oldest moment.
TEST_F(DiagramTest, KeysZoomPanAndGoToEitherEnd)
{
    out(DataPort, 1);
    advanceMs(20000);
    showFrom(5000, 1e6);
    const int x = TraceView::kLabelWidth + 200;
    mouse(QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton);
    const int64_t under = view->timeAtX(x);
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_EQ(view->nsPerPixel(), 0.5e6);
    EXPECT_EQ(view->timeAtX(x), under);
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(view->nsPerPixel(), 1e6);
    EXPECT_EQ(view->timeAtX(x), under);
    const int64_t start = view->startNs();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->startNs(), start + view->plotWidth() / 8 * 1'000'000);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->startNs(), start - view->plotWidth() / 8 * 1'000'000);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->startNs(), 0);
    EXPECT_FALSE(view->following());
}

TEST_F(DiagramTest, FitShowsTheWholeRecording)
{
    advanceMs(3000);
    out(DataPort, 1);
    advanceMs(7000);
    QTest::mouseClick(window.FitButton, Qt::LeftButton);
    EXPECT_FALSE(view->following());
    EXPECT_EQ(view->startNs(), 3000 * kMs);
    EXPECT_GE(view->endNs(), 10000 * kMs);
    EXPECT_LT(view->endNs() - 10000 * kMs, int64_t(view->nsPerPixel())); // the last column holds now
}

TEST_F(DiagramTest, ScrollBarPansOverTheRecordingAndAtItsEndFollowsAgain)
{
    out(DataPort, 1);
    advanceMs(100000);
    out(DataPort, 0);
    showFrom(50000, 1e6);
    window.ScrollBar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_FALSE(view->following());
    EXPECT_NEAR(double(view->startNs()), 0.0, double(view->nsPerPixel()));
    window.ScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(view->startNs(), 0);
    window.ScrollBar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(view->following());
}

// Two markers on the edges of a 50 ms strobe pulse, each placed a few pixels off its edge.
TEST_F(DiagramTest, MarkersSnapToTheEdgesAndReadTheTimeBetween)
{
    advanceMs(100);
    out(ControlPort, 0x01);
    advanceMs(50);
    out(ControlPort, 0x00);
    advanceMs(100);
    showFrom(0, 0.5e6); // 0.5 ms a pixel
    click(view->xOfTime(100 * kMs) + 3, Qt::LeftButton);
    click(view->xOfTime(150 * kMs) - 4, Qt::RightButton);
    EXPECT_EQ(view->marker(0), 100 * kMs);
    EXPECT_EQ(view->marker(1), 150 * kMs);
    EXPECT_EQ(view->markerDelta(), 50 * kMs);
    EXPECT_EQ(window.ReadoutLabel->text(), QStringLiteral("A: 100 мс    B: 150 мс    B − A: 50 мс    1/(B − A): 20.00 Гц"));

    // Far from any edge a marker stays where it was put.
    click(view->xOfTime(200 * kMs), Qt::LeftButton);
    EXPECT_EQ(view->marker(0), view->timeAtX(view->xOfTime(200 * kMs)));
}

TEST_F(DiagramTest, CursorReadsTheTimeAndEveryLineUnderThePointer)
{
    out(DataPort, 0xA5);
    advanceMs(100);
    showFrom(0, 1e6);
    mouse(QEvent::MouseMove, view->xOfTime(20 * kMs), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->cursorNs(), 20 * kMs);
    EXPECT_TRUE(window.ReadoutLabel->text().contains(QStringLiteral("Курсор: 20 мс")));
    const uint32_t lines = view->linesAt(*view->cursorNs());
    EXPECT_EQ(portlines::dataByte(lines), 0xA5);
    EXPECT_FALSE(portlines::known(lines, portlines::kFirstStatus)); // the status was never read
}

// The pointer rests while the window under it changes (wheel zoom, following): the readout names the time it
// now points at, not the one it pointed at when it last moved.
TEST_F(DiagramTest, CursorReadoutFollowsTheWindowUnderAStillPointer)
{
    out(DataPort, 0xA5);
    advanceMs(100);
    showFrom(0, 1e6);
    const int x = view->xOfTime(20 * kMs);
    mouse(QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton);
    view->panByPixels(-10); // 10 ms later under the same pixel
    EXPECT_TRUE(window.ReadoutLabel->text().contains(QStringLiteral("Курсор: 30 мс")))
        << window.ReadoutLabel->text().toStdString();
    wheel(x, -1);
    EXPECT_TRUE(window.ReadoutLabel->text().contains(QStringLiteral("Курсор: 30 мс")))
        << window.ReadoutLabel->text().toStdString();
    view->setFollowing(true);
    const QString following = window.ReadoutLabel->text();
    advanceMs(500);
    EXPECT_NE(window.ReadoutLabel->text().toStdString(), following.toStdString());
}

// What the user sees: the D0 trace low before its edge and high after it; a line never read is not drawn.
TEST_F(DiagramTest, DrawsEachLineAtItsLevelOnEitherSideOfItsEdge)
{
    out(DataPort, 0x00);
    advanceMs(100);
    out(DataPort, 0x01);
    advanceMs(100);
    showFrom(0, 0.5e6);
    const QImage image = view->grab().toImage();
    const int d0High = TraceView::kRulerHeight + TraceView::kRowHeight + 4;
    const int d0Low = TraceView::kRulerHeight + 2 * TraceView::kRowHeight - 4;
    const QRgb background = image.pixel(view->width() - 2, d0Low);
    const int before = view->xOfTime(50 * kMs);
    const int after = view->xOfTime(150 * kMs);
    EXPECT_NE(image.pixel(before, d0Low), background);
    EXPECT_EQ(image.pixel(before, d0High), background);
    EXPECT_EQ(image.pixel(after, d0Low), background);
    EXPECT_NE(image.pixel(after, d0High), background);
    const int statusRowLow = TraceView::kRulerHeight + (portlines::kFirstStatus + 2) * TraceView::kRowHeight - 4;
    EXPECT_EQ(image.pixel(after, statusRowLow), background);
}

// Frames drawn while following move the picture and draw only what changed; they must show what a fresh
// drawing of the same window shows, also when the oldest moments fall off and after a clear.
TEST_F(DiagramTest, FramesWhileFollowingShowWhatAFreshDrawingShows)
{
    std::mt19937 random(15);
    view->setWindow(0, 1.35e8); // about 2 minutes across
    view->setFollowing(true);
    auto expectSameAsFresh = [&] {
        TraceView fresh(recorder);
        fresh.resize(view->size());
        fresh.setFont(view->font());
        fresh.setWindow(view->startNs(), view->nsPerPixel());
        EXPECT_TRUE(samePicture(view->grab().toImage(), fresh.grab().toImage())) << clock.nowMs() << " ms";
    };
    uint64_t fellOff = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (int i = 0; i < 1000; ++i) {
            clock.advance(random() % 2);
            if (random() % 4 == 0)
                out(ControlPort, uint8_t(random()));
            else if (random() % 3 == 0)
                recorder.portAccessed(StatusPort, uint8_t(random()), false);
            else
                out(DataPort, uint8_t(random() % 4 == 0 ? random() : 0x55));
        }
        if (frame == 170) {
            fellOff = recorder.first();
            recorder.clear();
        }
        window.refresh();
        view->grab(); // a frame, drawn from the one before
        if (frame % 20 == 19)
            expectSameAsFresh();
    }
    EXPECT_GT(fellOff, 0u);
}

// The window's start is half a column off the clock's milliseconds: now falls inside the last column, and the
// moment stored at now is drawn there.
TEST_F(DiagramTest, FollowingShowsTheNewestMomentWhenNowIsNotAWholeColumnFromTheStart)
{
    view->setWindow(500'000, 1e6);
    view->setFollowing(true);
    advanceMs(20000);
    out(DataPort, 0x01);
    window.refresh();
    ASSERT_NE((view->endNs() - 20000 * kMs) % 1'000'000, 0);
    const int x = view->xOfTime(20000 * kMs);
    ASSERT_LT(x, view->width());
    const QImage image = view->grab().toImage();
    const int d0High = TraceView::kRulerHeight + TraceView::kRowHeight + 4;
    EXPECT_NE(image.pixel(x, d0High), image.pixel(x, d0High + 8)); // the high stroke over the empty row
}

TEST_F(DiagramTest, ClearForgetsAndPauseStopsRecording)
{
    out(DataPort, 1);
    advanceMs(10);
    out(DataPort, 2);
    QTest::mouseClick(window.ClearButton, Qt::LeftButton);
    EXPECT_EQ(recorder.end() - recorder.first(), 1u); // the lines as they are at the clear
    QTest::mouseClick(window.PauseButton, Qt::LeftButton);
    EXPECT_TRUE(recorder.paused());
    out(DataPort, 3);
    EXPECT_EQ(recorder.end() - recorder.first(), 1u);
    QTest::mouseClick(window.PauseButton, Qt::LeftButton);
    EXPECT_FALSE(recorder.paused());
}

TEST_F(DiagramTest, InputSamplingIsOffAtFirstAndGoesOnlyIntoTheRecording)
{
    EXPECT_FALSE(window.SampleBox->isChecked());
    EXPECT_EQ(window.SamplePeriod->value(), 10);
    EXPECT_EQ(window.SamplePeriod->minimum(), 1);
    EXPECT_EQ(window.SamplePeriod->maximum(), 1000);
    advanceMs(100);
    EXPECT_TRUE(driver.trace.empty());

    window.SampleBox->setChecked(true);
    advanceMs(100);
    EXPECT_EQ(driver.trace.size(), 10u);
    EXPECT_EQ(recorder.end(), 10u);
    window.SamplePeriod->setValue(50);
    advanceMs(100);
    EXPECT_EQ(driver.trace.size(), 12u);
    window.SampleBox->setChecked(false);
    advanceMs(100);
    EXPECT_EQ(driver.trace.size(), 12u);
}

TEST_F(DiagramTest, ExportWritesTheRecordingAsVcd)
{
    out(DataPort, 0x01);
    advanceMs(100);
    out(DataPort, 0x00);
    advanceMs(10);
    QTemporaryDir dir;
    dialogs.answers = {dir.filePath(QStringLiteral("run"))};
    exportAsOffered();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].defaultExt, QStringLiteral("vcd"));
    const VcdContent vcd = readVcd(textOf(dir.filePath(QStringLiteral("run.vcd"))));
    EXPECT_EQ(vcd.changes.at(QStringLiteral("D0")), (std::vector<VcdChange>{{0, 'x'}, {0, '1'}, {100000, '0'}}));
    EXPECT_EQ(vcd.lastTime, 110000);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DiagramTest, AnExportThatFailsSaysSo)
{
    out(DataPort, 0x01); // something to export
    advanceMs(10);
    dialogs.answers = {QStringLiteral("/nonexistent/folder/run.vcd")};
    exportAsOffered();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Не удалось записать /nonexistent/folder/run.vcd")));
}

TEST_F(DiagramTest, AnExportOntoAFullDiskNamesTheReason)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallDisk::kUnavailable;
    const QString target = disk.path("run.vcd");
    put(target, "the older export");
    disk.fill();
    out(DataPort, 0x01);
    advanceMs(10);
    dialogs.answers = {target};
    exportAsOffered();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Не удалось записать %1").arg(target)));
    EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(contentOf(target), QByteArray("the older export"));
}

} // namespace
