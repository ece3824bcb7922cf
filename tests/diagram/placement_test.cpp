// Where the diagram opens against the main window: beside it, below it, or centred on it.
#include "diagram/placement.h"
#include "tests/diagram/diagramfixture.h"

#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

struct Placed {
    const char* why;
    QRect main;
    QPoint expected;
};

void PrintTo(const Placed& p, std::ostream* out)
{
    *out << p.why;
}

const QRect kScreen(0, 0, 1920, 1040); // a 1080-line screen less its panel
const QSize kSize(900, 560);

class Placement : public ::testing::TestWithParam<Placed> {};

TEST_P(Placement, GoesRightOfTheMainWindowElseBelowElseCentredOnIt)
{
    EXPECT_EQ(diagram::placeBeside(GetParam().main, kSize, kScreen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Diagram, Placement,
    ::testing::Values(Placed{"room on the right", QRect(0, 0, 1000, 700), QPoint(1000, 0)},
                      Placed{"exactly room on the right", QRect(20, 100, 1000, 700), QPoint(1020, 100)},
                      Placed{"right, raised to stay on the screen", QRect(0, 700, 800, 300), QPoint(800, 480)},
                      Placed{"no room right: below", QRect(600, 0, 1000, 400), QPoint(600, 400)},
                      Placed{"below, moved left to stay on the screen", QRect(1500, 0, 400, 300), QPoint(1020, 300)},
                      Placed{"no room right or below: centred on it", QRect(200, 100, 1500, 800),
                             QPoint(499, 219)},
                      Placed{"covering the screen: centred on it", QRect(0, 0, 1920, 1040), QPoint(509, 239)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The window takes its place the first time it opens and keeps the place it was given for the session.
TEST(PlacementOfTheWindow, OpensBesideItsOwnerOnceAndThenKeepsItsGeometry)
{
    platform::VirtualClock clock;
    PortRecorder recorder{[&clock] { return clock.nowMs() * kMs; }, 1 << 16};
    RecordingDriver driver{[&clock] { return clock.nowMs(); }};
    StatusSampler sampler{driver, clock, recorder};
    QWidget owner;
    const QRect available = owner.screen()->availableGeometry();
    // A main window as wide as the small offscreen screen and low enough to leave room below it.
    owner.setGeometry(available.x(), available.y(), available.width(), 60);
    owner.show();
    diagram::DiagramWindow window(recorder, sampler, &owner);
    window.resize(window.minimumSizeHint());
    ASSERT_LE(owner.frameGeometry().bottom() + window.height(), available.bottom()) << "room below";
    window.show();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(owner.frameGeometry().left(), owner.frameGeometry().bottom() + 1));
    EXPECT_FALSE(window.frameGeometry().intersects(owner.frameGeometry()));
    window.move(300, 200);
    window.hide();
    owner.move(100, 100);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(300, 200));
}

// Frames come on whole refreshes of the window's screen, at most 25 a second, whatever its rate.
TEST(FrameRate, IsTheFastestWholeRefreshAtMost25ASecond)
{
    const std::pair<double, int> cases[] = {{60, 50},  {59.94, 50}, {50, 40},  {25, 40},  {24, 42},
                                            {75, 40},  {120, 42},   {144, 42}, {240, 42}, {1000, 40},
                                            {0, 50} /* a screen that does not say: 60 Hz */};
    for (const auto& [rate, intervalMs] : cases)
        EXPECT_EQ(diagram::DiagramWindow::frameIntervalMs(rate), intervalMs) << rate << " Hz";
}

// The rate is taken from the screen the window is on when it opens, and again each time it moves to another.
TEST_F(DiagramTest, TakesTheFrameRateFromItsOwnScreenAndAgainOnAMove)
{
    auto* frames = window.findChild<QTimer*>(QStringLiteral("FrameTimer"));
    ASSERT_NE(frames, nullptr);
    EXPECT_TRUE(frames->isActive());
    const int onItsScreen = diagram::DiagramWindow::frameIntervalMs(window.screen()->refreshRate());
    EXPECT_EQ(frames->interval(), onItsScreen);
    frames->setInterval(1000);
    emit window.windowHandle()->screenChanged(window.screen()); // the move the offscreen platform cannot make
    EXPECT_EQ(frames->interval(), onItsScreen);
}

} // namespace
