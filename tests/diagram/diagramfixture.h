#pragma once
// The diagram window, offscreen, over a recording on the virtual clock.
#include "diagram/diagramwindow.h"
#include "diagram/exportdialog.h"
#include "diagram/traceview.h"
#include "platform/virtualclock.h"
#include "port/portrecorder.h"
#include "port/recordingdriver.h"
#include "port/registers.h"
#include "port/statussampler.h"
#include "tests/support/answering.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

inline constexpr int64_t kMs = 1'000'000;

// Whether two pictures are the same, naming the first pixel where they are not.
inline ::testing::AssertionResult samePicture(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first.x() << ", "
                                         << first.y() << ")";
}

class DiagramTest : public ::testing::Test {
protected:
    DiagramTest()
    {
        window.resize(900, 560);
        window.show();
        QApplication::processEvents();
    }

    // A port access as a run makes it: the port gets it, and the recording sees it.
    void out(uint16_t address, uint8_t value)
    {
        driver.Out32(address, value);
        recorder.portAccessed(address, value, true);
    }
    void advanceMs(int64_t ms)
    {
        clock.advance(ms);
        window.refresh();
    }

    // The y of line's row (0..16), half way down it.
    static int rowY(int line) { return diagram::TraceView::kRulerHeight + (line + 1) * diagram::TraceView::kRowHeight + 10; }
    void mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held, int y = 100)
    {
        const QPointF at(x, y);
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void click(int x, Qt::MouseButton button)
    {
        mouse(QEvent::MouseButtonPress, x, button, button);
        mouse(QEvent::MouseButtonRelease, x, button, Qt::NoButton);
    }
    void drag(int fromX, int toX)
    {
        mouse(QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
        for (int x = fromX; x != toX; x += fromX < toX ? 10 : -10)
            mouse(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, toX, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
    }
    void wheel(int x, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(x, 100);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    // "Экспорт…": its dialog, open.
    diagram::ExportDialog* openExport()
    {
        QTest::mouseClick(window.ExportButton, Qt::LeftButton);
        auto* dialog = window.findChild<diagram::ExportDialog*>();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    // "Экспорт…" and OK in its dialog, with the choices it offers at first: everything, as VCD at 1 µs.
    void exportAsOffered() { QTest::mouseClick(openExport()->OkButton, Qt::LeftButton); }
    // The plot's first column shows from ms on, at nsPerPixel.
    void showFrom(int64_t ms, double nsPerPixel) { view->setWindow(ms * kMs, nsPerPixel); }

    platform::VirtualClock clock;
    int64_t extraNs = 0; // below the virtual clock's milliseconds, for trains faster than it ticks
    PortRecorder recorder{[this] { return clock.nowMs() * kMs + extraNs; }, 1 << 16};
    RecordingDriver driver{[this] { return clock.nowMs(); }};
    StatusSampler sampler{driver, clock, recorder};
    RecordingMessageBoxes boxes;
    AnsweringFileDialogs dialogs;
    diagram::DiagramWindow window{recorder, sampler};
    diagram::TraceView* view = window.view;
};
