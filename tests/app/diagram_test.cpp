// The timing diagram of the main window: opened from "Вид", recording everything the window does to the port.
#include "tests/app/windowfixture.h"

#include "app/diagram.h"
#include "diagram/traceview.h"
#include "port/portlines.h"
#include "port/registers.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>

namespace {

constexpr int64_t kMs = 1'000'000;

class WindowDiagram : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->Diagram1->trigger();
        window = form->timingDiagram().window();
        ASSERT_NE(window, nullptr);
        window->resize(900, 560);
        view = window->view;
    }
    PortRecorder& recording() { return form->timingDiagram().recording(); }
    void clickView(int x, Qt::MouseButton button)
    {
        const QPointF at(x, 100);
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, button, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QApplication::sendEvent(view, &release);
    }
    // The times at which a line changed, as the recording has them.
    std::vector<int64_t> edgesOf(int line)
    {
        std::vector<int64_t> edges;
        for (uint64_t i = recording().first() + 1; i < recording().end(); ++i)
            if (portlines::level(recording().linesAt(i), line) != portlines::level(recording().linesAt(i - 1), line))
                edges.push_back(recording().timeAt(i));
        return edges;
    }

    diagram::DiagramWindow* window = nullptr;
    diagram::TraceView* view = nullptr;
};

TEST_F(WindowDiagram, OpensFromItsOwnMenuAsAWindowThatDoesNotBlock)
{
    QStringList items;
    for (QAction* menu : form->menuBar()->actions())
        if (withoutMarks(menu->text()) == QStringLiteral("Вид"))
            for (QAction* item : menu->menu()->actions())
                items << withoutMarks(item->text());
    EXPECT_EQ(items, QStringList{QStringLiteral("Временная диаграмма")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Временная диаграмма"));

    window->close();
    form->Diagram1->trigger();
    EXPECT_EQ(form->timingDiagram().window(), window); // the same window, shown again
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowDiagram, GoesWithTheMainWindowAndLeavesTheProgramFreeToEnd)
{
    const QPointer<diagram::DiagramWindow> open = window;
    EXPECT_EQ(window->font(), form->font());
    // Still open, it does not keep the program going once the main window is closed.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    form.reset();
    EXPECT_TRUE(open.isNull());
}

TEST_F(WindowDiagram, TheStartUpResetIsRecorded)
{
    // Data 0 and the strobe up at 0, the strobe down after the reset's 50 ms pulse.
    ASSERT_GE(recording().end(), 2u);
    EXPECT_EQ(recording().timeAt(0), 0);
    EXPECT_EQ(edgesOf(portlines::kFirstControl), (std::vector<int64_t>{0, 50 * kMs}));
}

// A run followed live; then the two markers on the strobe pulse of its SEND_DATA read exactly 50 ms.
TEST_F(WindowDiagram, AScriptRunShowsItsEdgesLiveAndTheMarkersReadTheSendPulse)
{
    click("ButTrigger");
    form->GroupBox1->setRows({{"SET_DATA", "1", " ", " ", " ", " "},
                              {"WAIT", "200", " ", " ", " ", " "},
                              {"SEND_DATA", "$55", "1", "0", " ", " "},
                              {"STOP", " ", " ", " ", " ", " "}});
    const int64_t start = clock.nowMs();
    click("ButRun");
    for (int ms = 0; ms < 100; ++ms) {
        clock.advance(1);
        window->refresh();
    }
    EXPECT_TRUE(form->ButRun->isChecked()); // still running, and the view keeps up with it
    EXPECT_TRUE(view->following());
    EXPECT_NEAR(double(view->endNs()), double(clock.nowMs() * kMs), view->nsPerPixel());
    EXPECT_EQ(portlines::dataByte(view->linesAt(view->endNs())), 1);
    clock.advance(400);
    window->refresh();
    EXPECT_FALSE(form->ButRun->isChecked());
    EXPECT_EQ(portlines::dataByte(view->linesAt(view->endNs())), 0x55);

    const std::vector<int64_t> strobe = edgesOf(portlines::kFirstControl);
    ASSERT_EQ(strobe.size(), 4u); // the reset's pulse, then the send's
    view->setWindow((start + 150) * kMs, 0.5e6);
    clickView(view->xOfTime(strobe[2]) + 3, Qt::LeftButton);
    clickView(view->xOfTime(strobe[3]) - 3, Qt::RightButton);
    EXPECT_EQ(view->markerDelta(), 50 * kMs);
    EXPECT_TRUE(window->ReadoutLabel->text().contains(QStringLiteral("B − A: 50 мс")));
}

// Times count from start-up until a run begins, then from the last run's start.
TEST_F(WindowDiagram, TimesCountFromTheLastRunsStart)
{
    EXPECT_EQ(view->zeroNs(), recording().originNs());
    click("ButTrigger");
    form->GroupBox1->setRows({{"WAIT", "10", " ", " ", " ", " "}, {"STOP", " ", " ", " ", " ", " "}});
    clock.advance(300);
    const int64_t firstStart = clock.nowMs() * kMs;
    click("ButRun");
    EXPECT_EQ(view->zeroNs(), firstStart);
    clock.advance(100);
    EXPECT_FALSE(form->ButRun->isChecked());
    clock.advance(200);
    const int64_t secondStart = clock.nowMs() * kMs;
    click("ButRun");
    EXPECT_EQ(view->zeroNs(), secondStart);
}

TEST_F(WindowDiagram, TheSwitchingLampsAreRecorded)
{
    clock.advance(300);
    clickLamp("PaintBox1");
    EXPECT_EQ(edgesOf(0), std::vector<int64_t>{clock.nowMs() * kMs});
}

TEST_F(WindowDiagram, SampledInputsReachTheRecordingButNotTheState)
{
    port->rawStatus = 0x00;
    const size_t drawnBefore = port->trace.size();
    window->SampleBox->setChecked(true);
    clock.advance(100);
    EXPECT_EQ(port->trace.size() - drawnBefore, 10u);
    const uint32_t lines = recording().linesAt(recording().end() - 1);
    EXPECT_TRUE(lines & portlines::kStatusKnown);
    EXPECT_EQ(lines >> portlines::kFirstStatus & 0x1F, statusImage(0x00));
    EXPECT_EQ(form->state.statusValue, 0); // the lamps' own reading never happened
    window->SampleBox->setChecked(false);
}

TEST_F(WindowDiagram, TheStatusLampsFollowTheSampledInputs)
{
    const auto shown = [this] {
        uint8_t image = 0;
        for (int bit = 0; bit < 5; ++bit)
            if (lit(form->lamps->statusLamps[size_t(bit)], YellowLit))
                image |= uint8_t(1u << bit);
        return image;
    };
    port->rawStatus = 0x00;
    window->SampleBox->setChecked(true);
    clock.advance(20);
    EXPECT_EQ(shown(), statusImage(0x00));
    port->rawStatus = 0xF8;
    clock.advance(20);
    EXPECT_EQ(shown(), statusImage(0xF8));
    window->SampleBox->setChecked(false);
    port->rawStatus = 0x00;
    clock.advance(20);
    EXPECT_EQ(shown(), statusImage(0xF8)); // no sampling, no change
    EXPECT_EQ(form->state.statusValue, 0);
}

} // namespace
