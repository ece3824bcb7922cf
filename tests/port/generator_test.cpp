/*
 * Runs the generator on the virtual clock and compares the port writes, with their times, against
 * hand-written or computed traces. A start sends genValue, whose pulse holds the thread for 50 ms,
 * then arms a one-shot event for the toggled byte and a periodic one for the following periods.
 * Each periodic tick sends genValue again and arms its own toggle once its pulse is over, which is
 * why later toggles lie 50 ms further from their period's start than the first. The tests read and
 * change the same state object as the generator, and count its release callbacks.
 */
#include "port/generator.h"
#include "tests/port/portfixture.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace {

using platform::TimerKind;

// One sendData as the port sees it, with the start-up control bytes 1 and 0.
std::vector<PortAccess> pulse(int64_t atMs, uint8_t data)
{
    return {{atMs, true, DataPort, data}, {atMs, true, ControlPort, 1}, {atMs + 50, true, ControlPort, 0}};
}

// Joins the pulses in the order given, without sorting or overlapping them. The edges must
// therefore be in time order and at least 50 ms apart, or the result is a trace the port could not
// produce.
std::vector<PortAccess> pulses(const std::vector<std::pair<int64_t, uint8_t>>& edges)
{
    std::vector<PortAccess> result;
    for (const auto& [atMs, data] : edges) {
        const auto p = pulse(atMs, data);
        result.insert(result.end(), p.begin(), p.end());
    }
    return result;
}

// The timing rule, with H, P = H + L and t = 0 at the start: genValue from 0, the toggled byte from 50 + H,
// then for every later period k genValue from 50 + kP and the toggled byte from 100 + kP + H.
// Holds while L is at least 100, so that no event falls due while another event's 50 ms pulse holds the thread.
std::vector<PortAccess> ruleTrace(int64_t startMs, int64_t highMs, int64_t periodMs, uint8_t value, uint8_t toggled,
                                  int64_t untilMs)
{
    std::vector<std::pair<int64_t, uint8_t>> edges{{0, value}, {50 + highMs, toggled}};
    // With H 500, P 750 and an end 2250 after the start, k = 1 adds 800 and 1350, k = 2 adds 1550
    // and 2100, and k = 3 would start at 2300 and ends the loop.
    for (int64_t k = 1; 50 + k * periodMs <= untilMs - startMs; ++k) {
        edges.emplace_back(50 + k * periodMs, value);
        edges.emplace_back(100 + k * periodMs + highMs, toggled);
    }
    // A period that starts in time can have its toggle after untilMs, so each edge is checked
    // again. An edge that is kept brings its whole pulse, even past untilMs, because the send
    // holds the thread to its end and moves the clock with it.
    std::vector<std::pair<int64_t, uint8_t>> shown;
    for (const auto& [atMs, data] : edges)
        if (startMs + atMs <= untilMs)
            shown.emplace_back(startMs + atMs, data);
    return pulses(shown);
}

class GeneratorTest : public PortFixture {
protected:
    // Gives the timers a resolution argument of 10 unless a test sets another value.
    GeneratorTest() { state.timerResolution = 1; }

    void setValues(int32_t highMs, int32_t lowMs, uint8_t value, uint8_t mask)
    {
        state.genHighMs = highMs;
        state.genLowMs = lowMs;
        state.genValue = value;
        state.genToggleMask = mask;
    }

    int releases = 0;
    // Declared after releases, which its callback uses, and destroyed before the clock and port of
    // the base class, which it needs when its destructor cancels pending events.
    Generator generator{port, clock, state, [this] { ++releases; }};
};

struct RuleCase {
    int32_t highMs;
    int32_t lowMs;
    uint8_t value;
    uint8_t mask;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << "H " << c.highMs << " L " << c.lowMs << " value " << int(c.value) << " mask " << int(c.mask);
}

class GeneratorRule : public GeneratorTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(GeneratorRule, DataEdgesFollowTheTimingRuleForThreePeriods)
{
    const RuleCase c = GetParam();
    setValues(c.highMs, c.lowMs, c.value, c.mask);
    // Widened before the addition, so the sum cannot overflow 32 bits.
    const int64_t period = int64_t(c.highMs) + c.lowMs;

    generator.startGenerator();
    runUntil(3 * period);

    // Up to 3P the trace holds three full periods. The last toggle is at 100 + 2P + H, which is no
    // later than 3P because L is at least 100; with H and L both 100 it falls exactly on 600.
    EXPECT_EQ(driver.writes(), ruleTrace(0, c.highMs, period, c.value, c.value ^ c.mask, 3 * period));
    EXPECT_TRUE(generator.running());
    EXPECT_EQ(state.genPeriodMs, period);
    EXPECT_EQ(releases, 0);
}

// The toggled bytes are 0x00, 0xF0, 0x01 and 0xA5, so the mask both sets and clears bits. H 1 is
// the shortest delay the clock accepts, and L 100 the shortest second phase for which the rule
// holds.
INSTANTIATE_TEST_SUITE_P(Values, GeneratorRule,
                         ::testing::Values(RuleCase{500, 250, 1, 1}, // the start-up values
                                           RuleCase{100, 100, 0x0F, 0xFF}, RuleCase{1, 100, 0x80, 0x81},
                                           RuleCase{1000, 150, 0xAA, 0x0F}));

// A timer service whose every arming takes 2 ms, as one that has to wake a thread of its own can be.
class SlowArmingTimers final : public platform::MultimediaTimers {
public:
    explicit SlowArmingTimers(platform::VirtualClock& clock) : clock_(clock) {}

    uint32_t setEventFrom(platform::TimerInstant from, uint32_t delayMs, uint32_t resolutionMs,
                          platform::TimerWork work, TimerKind kind) override
    {
        // The time passes before the event is armed, but the starting instant is handed on
        // unchanged, so a deadline counted from it does not move.
        clock_.sleepMs(2);
        return clock_.setEventFrom(from, delayMs, resolutionMs, std::move(work), kind);
    }
    platform::TimerInstant now() const override { return clock_.now(); }
    bool killEvent(uint32_t id) override { return clock_.killEvent(id); }
    bool getDevCaps(platform::TimerCaps& caps) override { return clock_.getDevCaps(caps); }

private:
    platform::VirtualClock& clock_;
};

TEST_F(GeneratorTest, SlowArmingShiftsNoEdge)
{
    setValues(100, 150, 1, 1);
    SlowArmingTimers slowTimers(clock);
    Generator slow(port, slowTimers, state, [this] { ++releases; });

    slow.startGenerator();
    runUntil(3 * 250);

    // Counted from the moment of arming, the first toggle would come at 152 and the first tick at
    // 304, as the two armings at 50 take 2 ms each. They are expected at 150 and 300.
    EXPECT_EQ(driver.writes(), ruleTrace(0, 100, 250, 1, 0, 3 * 250));
}

// A wait that comes back 3 ms late, as a sleeper woken late on a busy machine does.
class LateWaking final : public platform::Sleeper {
public:
    explicit LateWaking(platform::VirtualClock& clock) : clock_(clock) {}
    // Stretches a 50 ms pulse to 53 ms. The timers in the test below use the clock itself and stay
    // exact.
    void sleepMs(uint32_t ms) override { clock_.sleepMs(ms + 3); }

private:
    platform::VirtualClock& clock_;
};

TEST_F(GeneratorTest, LateEndingPulsesShiftNoDataEdge)
{
    setValues(100, 150, 1, 1);
    LateWaking lateSleeper(clock);
    PortOperations latePort{driver, lamps, lateSleeper, state};
    Generator late(latePort, clock, state, [this] { ++releases; });

    late.startGenerator();
    runUntil(3 * 250);

    // The closing control write of a late pulse comes at 53 instead of 50, so only the data writes
    // can be compared with the rule.
    const auto dataOnly = [](std::vector<PortAccess> accesses) {
        std::erase_if(accesses, [](const PortAccess& a) { return a.address != DataPort; });
        return accesses;
    };
    // The first pulse ends at 53, yet the toggle is expected at 0 + 50 + 100 = 150: the phases
    // count from the nominal end of the pulse, not from the actual one.
    EXPECT_EQ(dataOnly(driver.writes()), dataOnly(ruleTrace(0, 100, 250, 1, 0, 3 * 250)));
}

TEST_F(GeneratorTest, DefaultValuesToggleOnlyD0)
{
    generator.startGenerator();
    runUntil(2250);

    std::vector<uint8_t> data;
    for (const auto& w : driver.writes())
        if (w.address == DataPort)
            data.push_back(w.value);
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 0, 1, 0, 1, 0}));
}

TEST_F(GeneratorTest, LampsShowEachSentByte)
{
    generator.startGenerator();
    runUntil(600);

    std::vector<LampDrawing> dataLamps;
    std::copy_if(lamps.drawings.begin(), lamps.drawings.end(), std::back_inserter(dataLamps),
                 [](const LampDrawing& d) { return d.lamps == Lamps::Data; });
    // The data lamps are drawn when a pulse has ended: the first send after 3 port accesses at 50,
    // the toggle sent at 550 after 6 accesses at 600.
    EXPECT_EQ(dataLamps, (std::vector<LampDrawing>{{Lamps::Data, 1, 50, 3}, {Lamps::Data, 0, 600, 6}}));
}

class GeneratorResolution : public GeneratorTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GeneratorResolution, TimersAskForTenTimesTheServiceResolution)
{
    state.timerResolution = GetParam();
    generator.startGenerator();
    // The first tick is due exactly at 800. Its pulse carries the clock to 850, and only then does
    // it arm its toggle, hence the time of the third call.
    runUntil(800);

    const auto& calls = clock.setEventCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls)
        EXPECT_EQ(call.resolutionMs, uint32_t(GetParam()) * 10);
    EXPECT_EQ(generator.timerResolutionArg(), uint32_t(GetParam()) * 10);
    // The toggle of the first period, the period itself, and the toggle the first tick arms after its pulse.
    EXPECT_EQ(calls[0].atMs, 50);
    EXPECT_EQ(calls[0].delayMs, 500u);
    EXPECT_EQ(calls[0].kind, TimerKind::OneShot);
    EXPECT_EQ(calls[1].atMs, 50);
    EXPECT_EQ(calls[1].delayMs, 750u);
    EXPECT_EQ(calls[1].kind, TimerKind::Periodic);
    EXPECT_EQ(calls[2].atMs, 850);
    EXPECT_EQ(calls[2].kind, TimerKind::OneShot);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, GeneratorResolution, ::testing::Values(0, 1, 3));

TEST_F(GeneratorTest, MaskZeroKeepsTheByteButStillSendsTwicePerPeriod)
{
    setValues(100, 100, 0x42, 0);

    generator.startGenerator();
    runUntil(600);

    // The advance includes its end, so the toggle due at 600 is still sent.
    EXPECT_EQ(driver.writes(), pulses({{0, 0x42}, {150, 0x42}, {250, 0x42}, {400, 0x42}, {450, 0x42}, {600, 0x42}}));
}

TEST_F(GeneratorTest, ShortSecondPhaseShowsTheToggleAfterTheNextPeriodsFirstWrite)
{
    // H 100, L 20: each toggle falls due while another pulse holds the thread and runs when it ends.
    setValues(100, 20, 1, 1);

    generator.startGenerator();
    runUntil(600);

    // Toggles can queue up behind ticks. The tick at 290 arms its toggle for 340 + 100 = 440, but
    // the pulse of the tick at 410 holds the thread until 460. In the same way the toggle due at
    // 560 goes out at 580.
    EXPECT_EQ(driver.writes(), pulses({{0, 1},
                                       {150, 0},
                                       {200, 1}, // the tick due at 170 waits for the toggle's pulse
                                       {290, 1},
                                       {350, 0}, // armed by the tick at 200, after that tick's pulse
                                       {410, 1},
                                       {460, 0},
                                       {530, 1},
                                       {580, 0}}));
}

struct RefusedPeriodCase {
    int32_t highMs;
    int32_t lowMs;
};

void PrintTo(const RefusedPeriodCase& c, std::ostream* os)
{
    *os << "H " << c.highMs << " L " << c.lowMs;
}

class GeneratorRefusedPeriod : public GeneratorTest, public ::testing::WithParamInterface<RefusedPeriodCase> {};

TEST_P(GeneratorRefusedPeriod, StartFailsSilentlyAfterTheFirstSend)
{
    setValues(GetParam().highMs, GetParam().lowMs, 1, 1);

    generator.startGenerator();
    // Long enough for a toggle left behind to show: with H 600000 it would be due at 600050.
    clock.advance(3000000);

    EXPECT_FALSE(generator.running());
    EXPECT_EQ(generator.genPeriodTimer, 0u);
    EXPECT_EQ(generator.genToggleTimer, 0u);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(driver.writes(), pulse(0, 1));
    // The toggle is armed before the period, so when the period is refused a toggle already
    // accepted has to be cancelled as well.
    EXPECT_EQ(clock.pendingEventCount(), 0u);
}

// The sums are 1000001, 2147483648, -4294967291, -100 and 0. In 32-bit arithmetic the third would
// wrap to 5, a delay the clock accepts, so the period has to be added up in 64 bits.
INSTANTIATE_TEST_SUITE_P(Periods, GeneratorRefusedPeriod,
                         ::testing::Values(RefusedPeriodCase{600000, 400001}, // just beyond the longest period
                                           RefusedPeriodCase{INT_MAX, 1},      // beyond 32 bits
                                           RefusedPeriodCase{INT_MIN, INT_MIN + 5}, RefusedPeriodCase{-300, 200},
                                           RefusedPeriodCase{0, 0}));

TEST_F(GeneratorTest, RefusedOneShotLeavesPeriodsWithoutToggle)
{
    // A delay of 0 is refused for the toggle while the period of 300 is accepted. Unlike a refused
    // period, this does not end the generator or call the release callback.
    setValues(0, 300, 1, 1);

    generator.startGenerator();
    runUntil(950);

    EXPECT_TRUE(generator.running());
    EXPECT_EQ(generator.genToggleTimer, 0u);
    EXPECT_EQ(driver.writes(), pulses({{0, 1}, {350, 1}, {650, 1}, {950, 1}}));
    EXPECT_EQ(releases, 0);
}

TEST_F(GeneratorTest, RestartWhileRunningReplacesTheGenerator)
{
    generator.startGenerator();
    runUntil(600);
    state.genValue = 4;

    generator.startGenerator();
    runUntil(2850);

    auto expected = pulses({{0, 1}, {550, 0}});
    // The new run counts from 600 and sends 4 and 4 ^ 1 = 5. The old period's tick, due at 800,
    // must not appear.
    const auto restarted = ruleTrace(600, 500, 750, 4, 5, 2850);
    expected.insert(expected.end(), restarted.begin(), restarted.end());
    EXPECT_EQ(driver.writes(), expected);
}

TEST_F(GeneratorTest, StopCancelsEveryPendingToggle)
{
    setValues(100, 500, 1, 1);
    generator.startGenerator();
    runUntil(300);
    // A longer first phase makes the tick at 1250 arm its toggle while the one from the tick at 650 still waits.
    state.genHighMs = 1000;
    runUntil(1400);
    ASSERT_EQ(driver.writes(), pulses({{0, 1}, {150, 0}, {650, 1}, {1250, 1}}));

    // Three events are pending here: toggles due at 1700 and 2300 and the next tick at 1850. All
    // must go, although genToggleTimer has room for just one id.
    generator.stopGenerator();
    clock.advance(5000);

    EXPECT_EQ(driver.writes(), pulses({{0, 1}, {150, 0}, {650, 1}, {1250, 1}}));
    EXPECT_FALSE(generator.running());
    EXPECT_EQ(generator.genToggleTimer, 0u);
    EXPECT_EQ(clock.pendingEventCount(), 0u);

    generator.stopGenerator(); // harmless when stopped
    EXPECT_EQ(releases, 0);
}

TEST_F(GeneratorTest, EventsReadTheValuesAfreshButThePeriodOnlyAtStart)
{
    setValues(100, 200, 1, 1);
    generator.startGenerator();
    runUntil(200);
    setValues(50, 900, 0x10, 0x30);

    runUntil(800);

    // The tick at 350 already sends the new 0x10 and arms its toggle with the new H, 400 + 50 =
    // 450, where 0x10 ^ 0x30 gives 0x20. The ticks keep the old period of 300 until the next
    // start.
    EXPECT_EQ(driver.writes(), pulses({{0, 1}, {150, 0}, {350, 0x10}, {450, 0x20}, {650, 0x10}, {750, 0x20}}));
    EXPECT_EQ(state.genPeriodMs, 300);

    generator.startGenerator();
    EXPECT_EQ(state.genPeriodMs, 950);
}

TEST_F(GeneratorTest, DestroyingTheGeneratorStopsIt)
{
    // Its pulse ends at 50 and leaves a toggle and a period pending. If they outlived the
    // generator, their work would run on a destroyed object.
    auto own = std::make_unique<Generator>(port, clock, state, [] {});
    own->startGenerator();
    own.reset();

    clock.advance(5000);

    EXPECT_EQ(driver.writes(), pulse(0, 1));
    EXPECT_EQ(clock.pendingEventCount(), 0u);
}

} // namespace
