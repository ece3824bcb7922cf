// Triggers: which moments of a train match each condition, and how the window steers the view by them.
#include "diagram/trigger.h"
#include "diagram/triggerdialog.h"
#include "tests/diagram/diagramfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

using diagram::TriggerCondition;
using Kind = TriggerCondition::Kind;

constexpr int kStrobe = portlines::kFirstControl;

// D0 pulses of 2, 5 and 1 ms, then the bytes A5, A4, A5, 00 at 5 ms steps; nSTROBE low from 40 to 90 ms.
void playTrain(PortObserver& port, const std::function<void(int64_t ms)>& at)
{
    // Entries must be in ascending order of time with no time twice: playTrain compares only the
    // next entry with the current millisecond, so one already passed would hold back all after it.
    const std::pair<int64_t, uint8_t> data[] = {{0, 0x00},  {10, 0x01}, {12, 0x00}, {20, 0x01}, {25, 0x00}, {30, 0x01},
                                                {31, 0x00}, {50, 0xA5}, {55, 0xA4}, {60, 0xA5}, {65, 0x00}};
    // Bit 0 of the control byte is inverted on the line: writing 1 at 40 ms pulls nSTROBE low, and
    // writing 0 at 90 ms lets it go high again.
    const std::pair<int64_t, uint8_t> control[] = {{0, 0x00}, {40, 0x01}, {90, 0x00}};
    size_t d = 0, c = 0;
    for (int64_t ms = 0; ms <= 100; ++ms) {
        // The caller's clock moves first, because the recorder stamps each access with the time
        // its clock gives at that moment.
        at(ms);
        if (d < std::size(data) && data[d].first == ms)
            port.portAccessed(DataPort, data[d++].second, true);
        if (c < std::size(control) && control[c].first == ms)
            port.portAccessed(ControlPort, control[c++].second, true);
    }
}

struct Case {
    const char* what;
    TriggerCondition condition;
    std::vector<int64_t> matchesMs;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class TriggerTable : public ::testing::TestWithParam<Case> {};

TEST_P(TriggerTable, MarksTheMomentsThatMatch)
{
    int64_t nowNs = 0;
    PortRecorder recording([&nowNs] { return nowNs; }, 4096);
    playTrain(recording, [&nowNs](int64_t ms) { nowNs = ms * kMs; });
    // The scan keeps its own position, starting at the oldest moment held. The first call takes it
    // to the end of the recording, so a second call with nothing new recorded finds nothing.
    diagram::TriggerScan scan(GetParam().condition, recording.first());
    std::vector<int64_t> matchesMs;
    for (int64_t ns : scan.scan(recording, recording.end()))
        matchesMs.push_back(ns / kMs);
    EXPECT_EQ(matchesMs, GetParam().matchesMs);
    EXPECT_TRUE(scan.scan(recording, recording.end()).empty()); // each moment is looked at once
}

// A pulse is marked at the edge that ends it, and may be high or low: over 6 ms, the low stretches
// 12 to 20 and 31 to 50 match at 20 and 50. The low from 0 to 10 has no edge to open it and the
// one after 65 none to close it, so neither counts. The width is a strict bound: 50 ms low is over
// 49 but not over 50. A byte condition marks only the moment it becomes true, so A5, A4, A5 under
// mask F0 give 50 alone.
INSTANTIATE_TEST_SUITE_P(
    Diagram, TriggerTable,
    ::testing::Values(
        Case{"D0 rising", {Kind::Rising, 0}, {10, 20, 30, 50, 60}},
        Case{"D0 falling", {Kind::Falling, 0}, {12, 25, 31, 55, 65}},
        Case{"D0 either edge", {Kind::EitherEdge, 0}, {10, 12, 20, 25, 30, 31, 50, 55, 60, 65}},
        Case{"D0 pulse under 3 ms", {Kind::PulseShorter, 0, 3 * kMs}, {12, 31}},
        Case{"D0 pulse over 6 ms", {Kind::PulseLonger, 0, 6 * kMs}, {20, 50}},
        Case{"nSTROBE falls at the pulse's start", {Kind::Falling, kStrobe}, {40}},
        Case{"nSTROBE rises at its end", {Kind::Rising, kStrobe}, {90}},
        Case{"nSTROBE low over 49 ms", {Kind::PulseLonger, kStrobe, 49 * kMs}, {90}},
        Case{"nSTROBE low over 50 ms: no", {Kind::PulseLonger, kStrobe, 50 * kMs}, {}},
        Case{"byte A5", {Kind::DataEquals, 0, 0, 0xA5, 0xFF}, {50, 60}},
        Case{"low nibble 5", {Kind::DataEquals, 0, 0, 0x05, 0x0F}, {50, 60}},
        Case{"high nibble A, held over three bytes", {Kind::DataEquals, 0, 0, 0xA0, 0xF0}, {50}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class TriggerWindow : public DiagramTest {
protected:
    // The button opens the dialog whether or not a trigger is armed; the click alone does not
    // disarm one.
    diagram::TriggerDialog* openDialog()
    {
        QTest::mouseClick(window.TriggerButton, Qt::LeftButton);
        auto* dialog = window.findChild<diagram::TriggerDialog*>();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    // Sets the trigger as a user would. The kind's number serves as its index in the box, so the
    // box must list the kinds in the enum's order. Mode 0 is single and 1 is normal; share is the
    // percentage of the view that lies before the match.
    void arm(Kind kind, int line, int mode, int share)
    {
        diagram::TriggerDialog* dialog = openDialog();
        dialog->KindBox->setCurrentIndex(int(kind));
        dialog->LineBox->setCurrentIndex(line);
        dialog->ModeBox->setCurrentIndex(mode);
        dialog->ShareBox->setValue(share);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }
    void play()
    {
        // advanceMs takes a step, not a time, so the train's time is turned into the difference
        // from the clock. This needs a clock still at 0, as a later one would make the first step
        // negative.
        playTrain(recorder, [this](int64_t ms) { advanceMs(ms - clock.nowMs()); });
        window.refresh();
    }
    // Where in the view, as a share of its width, ns is.
    double shareOf(int64_t ns) const { return double(ns - view->startNs()) / double(view->endNs() - view->startNs()); }
};

TEST_F(TriggerWindow, SingleStopsAtTheFirstMatchWithTheChosenShareBeforeIt)
{
    arm(Kind::Rising, 0, 0, 25);
    EXPECT_TRUE(window.TriggerButton->isChecked());
    play();
    EXPECT_FALSE(view->following());
    EXPECT_EQ(view->triggerMarks(), std::vector<int64_t>{10 * kMs});
    EXPECT_NEAR(shareOf(10 * kMs), 0.25, 0.01);
    EXPECT_FALSE(window.TriggerButton->isChecked()); // done: later edges mark nothing
    // The train leaves D0 low, so this is a true rising edge that an armed trigger would mark.
    out(DataPort, 0x01);
    advanceMs(10);
    EXPECT_EQ(view->triggerMarks().size(), 1u);
    EXPECT_GT(recorder.end(), 10u); // the recording went on all the while
}

TEST_F(TriggerWindow, NormalJumpsToEachMatchAndTheKeysStepBetweenThem)
{
    arm(Kind::Falling, 0, 1, 50);
    play();
    EXPECT_EQ(view->triggerMarks(),
              (std::vector<int64_t>{12 * kMs, 25 * kMs, 31 * kMs, 55 * kMs, 65 * kMs}));
    EXPECT_NEAR(shareOf(65 * kMs), 0.5, 0.01); // the view went to each in turn, the newest last
    EXPECT_TRUE(window.TriggerButton->isChecked());

    // Stepping starts from the match last shown, 65: back to 55, then to 31 and 25, then forward
    // to 31.
    QTest::mouseClick(window.PrevEventButton, Qt::LeftButton);
    EXPECT_NEAR(shareOf(55 * kMs), 0.5, 0.01);
    QTest::mouseClick(window.PrevEventButton, Qt::LeftButton);
    QTest::mouseClick(window.PrevEventButton, Qt::LeftButton);
    EXPECT_NEAR(shareOf(25 * kMs), 0.5, 0.01);
    QTest::mouseClick(window.NextEventButton, Qt::LeftButton);
    EXPECT_NEAR(shareOf(31 * kMs), 0.5, 0.01);
    EXPECT_EQ(window.NextEventButton->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(window.PrevEventButton->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));

    // A later match jumps the view again.
    advanceMs(10);
    // D0 has been low since 65 ms, so it must go high before it can fall again. No time passes
    // after the second write, so the clock still reads the edge's time in the check.
    out(DataPort, 0x01);
    advanceMs(5);
    out(DataPort, 0x00);
    window.refresh();
    EXPECT_NEAR(shareOf(clock.nowMs() * kMs), 0.5, 0.01);
}

// "обычный" between matches: each match stays in view a second at least and until the newest moment reaches the
// right edge; then the view follows again, and the next match jumps again. Zoomed in, the second decides; zoomed
// out, the part of the view after the match does.
struct HoldCase {
    const char* what;
    double nsPerPixel;
    int share;
};

void PrintTo(const HoldCase& c, std::ostream* out)
{
    *out << c.what;
}

// The parameter comes through WithParamInterface because TriggerWindow already derives from the
// test base class, which TestWithParam would bring in a second time.
class TriggerHold : public TriggerWindow, public ::testing::WithParamInterface<HoldCase> {
protected:
    // A falling edge on D0 now.
    int64_t pulse()
    {
        out(DataPort, 0x01);
        advanceMs(2);
        out(DataPort, 0x00);
        window.refresh();
        return clock.nowMs() * kMs;
    }
};

TEST_P(TriggerHold, NormalHoldsEachMatchThenFollowsUntilTheNext)
{
    view->setWindow(0, GetParam().nsPerPixel);
    // Each match is expected to take the view out of following, which shows something only if it
    // was following before.
    view->setFollowing(true);
    arm(Kind::Falling, 0, 1, GetParam().share);
    const double share = GetParam().share / 100.0;
    advanceMs(100);
    for (int match = 0; match < 2; ++match) {
        const int64_t at = pulse();
        EXPECT_FALSE(view->following()) << match;
        EXPECT_NEAR(shareOf(at), share, 0.01) << match;
        // Read after the jump, since the hold depends on where the match then stands in the view.
        // The time left to the right edge is rounded up to a whole millisecond: 4500.2 ms gives
        // 4501.
        const int64_t holdMs = std::max<int64_t>(1000, (view->endNs() - at + kMs - 1) / kMs);
        // One millisecond short of the hold the view must still stand, and the next one must
        // release it, which pins the length from both sides.
        advanceMs(holdMs - 1);
        EXPECT_FALSE(view->following()) << match;
        EXPECT_NEAR(shareOf(at), share, 0.01) << match; // held still while the recording goes on
        advanceMs(1);
        EXPECT_TRUE(view->following()) << match;
        EXPECT_TRUE(window.FollowButton->isChecked());
        EXPECT_GE(recorder.now(), view->startNs());
        EXPECT_LE(recorder.now(), view->endNs());
        advanceMs(500); // and keeps following
        EXPECT_TRUE(view->following());
        EXPECT_LE(recorder.now(), view->endNs());
        // Following moves by whole columns, so the newest moment may stop a little short of the
        // edge; two columns are allowed.
        EXPECT_GE(recorder.now(), view->endNs() - 2 * int64_t(view->nsPerPixel()));
    }
    EXPECT_EQ(view->triggerMarks().size(), 2u);

    // F3 / Shift+F3 still step between the matches, and a match looked up by hand stays until the user moves on.
    QTest::mouseClick(window.PrevEventButton, Qt::LeftButton);
    EXPECT_NEAR(shareOf(view->triggerMarks().front()), share, 0.01);
    QTest::mouseClick(window.NextEventButton, Qt::LeftButton);
    EXPECT_NEAR(shareOf(view->triggerMarks().back()), share, 0.01);
    // Twenty times the shortest hold: a match reached with the buttons does not start the timed
    // return to following.
    advanceMs(20'000);
    EXPECT_FALSE(view->following());
    EXPECT_NEAR(shareOf(view->triggerMarks().back()), share, 0.01);
}

// At 10 µs a pixel half a view passes in a few milliseconds, so the second decides. At 10 ms a
// pixel nine tenths of the view take longer than a second once it is over 111 pixels wide.
INSTANTIATE_TEST_SUITE_P(Diagram, TriggerHold,
                         ::testing::Values(HoldCase{"zoomed in: a second", 10'000, 50},
                                           HoldCase{"zoomed out: until now reaches the edge", 10'000'000, 10}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TriggerWindow, TheDialogRefusesAZeroMaskAndAZeroWidthWithTheReason)
{
    diagram::TriggerDialog* dialog = openDialog();
    dialog->KindBox->setCurrentIndex(int(Kind::DataEquals));
    // A mask of 00 compares no bit, so the condition would say nothing about the byte.
    dialog->MaskEdit->setText(QStringLiteral("00"));
    dialog->OkClick();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->ReasonLabel->text().contains(QStringLiteral("Маска 00"))) << dialog->ReasonLabel->text().toStdString();
    dialog->KindBox->setCurrentIndex(int(Kind::PulseShorter));
    dialog->WidthBox->setValue(0);
    dialog->OkClick();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->ReasonLabel->text().contains(QStringLiteral("0 мс")));
    EXPECT_FALSE(window.TriggerButton->isChecked());
    // The mask is still 00 here, yet the dialog accepts: only the fields that the chosen kind uses
    // are checked.
    dialog->WidthBox->setValue(3);
    dialog->OkClick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window.TriggerButton->isChecked());

    // "Выключить" disarms it.
    QTest::mouseClick(openDialog()->findChild<QPushButton*>(QStringLiteral("OffButton")), Qt::LeftButton);
    EXPECT_FALSE(window.TriggerButton->isChecked());
}

} // namespace
