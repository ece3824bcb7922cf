/*
 * Exercises the real timers against the running clock and the Qt event loop. The multimedia timer
 * tests run twice, once with the service waking the user-interface thread itself and once through
 * a relay thread. They either pump events until some work has run, or hold the thread so that
 * deadlines pass undelivered, and then look at what ran and in which order. Work runs only while
 * events are processed, which is what makes late kills and folded deadlines reproducible. The
 * window timers at the end are checked for clamping, replacement and killing.
 */
#include "bench/relay/relaythread.h"
#include "platform/realtimers.h"
#include "tests/support/casenames.h"
#include "tests/support/timerclamp.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::TimerKind;
using namespace std::chrono_literals;

namespace {

// The user-interface thread waits on the service's timerfd itself, or a relay thread does and wakes it.
enum class Delivery { Direct, Relayed };

void PrintTo(Delivery delivery, std::ostream* out)
{
    *out << (delivery == Delivery::Direct ? "Direct" : "Relayed");
}

// In the relayed case the maker gets the reference through which the test later reaches its relay
// thread. An empty maker selects direct delivery and leaves the pointer null.
platform::RealMultimediaTimers::MakeWakeRelay relayFor(Delivery delivery, bench::RelayThread*& relay)
{
    return delivery == Delivery::Relayed ? bench::RelayThread::into(relay)
                                         : platform::RealMultimediaTimers::MakeWakeRelay();
}

// Generous bounds: they only keep a broken service from hanging the suite.
constexpr auto kPatience = 10s;

// Runs the user-interface thread's events until done() holds; false when the bound ran out.
bool processUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    // The condition is tested before the clock, so work that finished just at the bound still
    // counts as success.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// Holds the user-interface thread, running none of its events, until done() holds.
bool blockUntil(const std::function<bool()>& done)
{
    // Unlike processUntil, this never calls processEvents, so timer work that falls due meanwhile
    // stays pending.
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// Every behaviour holds for both ways of waking the user-interface thread.
class RealMultimediaTimersTest : public ::testing::TestWithParam<Delivery> {
protected:
    // Arms a one-shot and runs events until its work ran; everything due before it has run by then.
    void drainThroughSentinel()
    {
        // The sentinel is due 1 ms from now and work runs in deadline order, so once it has run,
        // anything with an earlier deadline has had its turn. That turns "did not run" into a firm
        // result without a guessed waiting time.
        bool sentinelRan = false;
        ASSERT_NE(timers.setEvent(1, 10, [&] { sentinelRan = true; }, TimerKind::OneShot), 0u);
        ASSERT_TRUE(processUntil([&] { return sentinelRan; }));
    }

    // Holds the thread, running none of its events, until the deadlines of now + ms have passed.
    void holdThread(int64_t ms)
    {
        // Instants count nanoseconds, hence the factor of 1000000 for milliseconds.
        const platform::TimerInstant until = timers.now() + ms * 1000000;
        ASSERT_TRUE(blockUntil([&] { return timers.now() > until; }));
    }

    // What the relay thread got; not asked for without one.
    platform::RealtimePriority realtimePriority() const { return relay ? relay->realtimePriority() : platform::RealtimePriority(); }

    // Must stay declared before the timers: their initializer passes this pointer by reference to
    // be filled in. Declared after them, it would be set back to null by its own initializer.
    bench::RelayThread* relay = nullptr;
    platform::RealMultimediaTimers timers{relayFor(GetParam(), relay)};
};

INSTANTIATE_TEST_SUITE_P(Deliveries, RealMultimediaTimersTest,
                         ::testing::Values(Delivery::Direct, Delivery::Relayed),
                         PrintedName());

TEST_P(RealMultimediaTimersTest, WorkRunsOnTheUserInterfaceThread)
{
    QThread* ranOn = nullptr;
    ASSERT_NE(timers.setEvent(1, 10, [&] { ranOn = QThread::currentThread(); }, TimerKind::OneShot), 0u);

    ASSERT_TRUE(processUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST_P(RealMultimediaTimersTest, DelayOutsideTheRangeIsRefused)
{
    platform::TimerCaps caps;
    ASSERT_TRUE(timers.getDevCaps(caps));
    EXPECT_EQ(caps.periodMin, 1u);
    EXPECT_EQ(caps.periodMax, 1000000u);

    // Id 0 is the refusal. The allowed delays are 1 to 1000000 ms, so 0 and 1000001 are the first
    // values outside, and setEventFrom applies the lower limit as well.
    EXPECT_EQ(timers.setEvent(0, 10, [] {}, TimerKind::OneShot), 0u);
    EXPECT_EQ(timers.setEvent(1000001, 10, [] {}, TimerKind::Periodic), 0u);
    EXPECT_EQ(timers.setEventFrom(timers.now(), 0, 10, [] {}, TimerKind::OneShot), 0u);
    // 1000000 ms is 1000 seconds, so neither timer comes due during the test and both can still be
    // killed at its end.
    const uint32_t longest = timers.setEvent(1000000, 10, [] {}, TimerKind::Periodic);
    const uint32_t other = timers.setEvent(1000000, 10, [] {}, TimerKind::OneShot);
    EXPECT_NE(longest, 0u);
    EXPECT_NE(other, 0u);
    EXPECT_NE(longest, other);
    EXPECT_TRUE(timers.killEvent(longest));
    // The first kill removed the timer, so the same id is no longer known.
    EXPECT_FALSE(timers.killEvent(longest));
    EXPECT_TRUE(timers.killEvent(other));
}

TEST_P(RealMultimediaTimersTest, EventsArriveInDeadlineOrder)
{
    std::vector<std::string> ran;
    // The later one is armed first, so running in arming order would fail the test.
    timers.setEvent(30, 10, [&] { ran.push_back("later"); }, TimerKind::OneShot);
    timers.setEvent(2, 10, [&] { ran.push_back("sooner"); }, TimerKind::OneShot);

    ASSERT_TRUE(processUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"sooner", "later"}));
}

TEST_P(RealMultimediaTimersTest, DelayCountsFromTheGivenMoment)
{
    std::vector<std::string> ran;
    const platform::TimerInstant armedAt = timers.now();
    timers.setEventFrom(armedAt, 20, 10, [&] { ran.push_back("20 ms from then"); }, TimerKind::OneShot);
    // 25 ms counted from 5 ms before is 20 ms after armedAt, exactly the deadline of the timer
    // above. The tie is broken by the order of arming.
    timers.setEventFrom(armedAt - 5000000, 25, 10, [&] { ran.push_back("25 ms from 5 ms before"); },
                        TimerKind::OneShot);
    timers.setEvent(1, 10, [&] { ran.push_back("1 ms from now"); }, TimerKind::OneShot);
    // Due 99 ms before armedAt, so it is already late when armed. It is accepted nevertheless and
    // runs ahead of the rest, although it was armed last.
    timers.setEventFrom(armedAt - 100000000, 1, 10, [&] { ran.push_back("long past"); }, TimerKind::OneShot);

    ASSERT_TRUE(processUntil([&] { return ran.size() == 4; }));
    // Equal deadlines run in the order they were armed.
    EXPECT_EQ(ran, (std::vector<std::string>{"long past", "1 ms from now", "20 ms from then",
                                             "25 ms from 5 ms before"}));
}

TEST_P(RealMultimediaTimersTest, OneShotKilledAfterItsDeadlinePassedDoesNotRun)
{
    bool ran = false;
    const uint32_t id = timers.setEvent(1, 10, [&] { ran = true; }, TimerKind::OneShot);
    // The 1 ms deadline passes while no events run, so the work is due but not yet delivered when
    // the kill comes.
    holdThread(5);

    EXPECT_TRUE(timers.killEvent(id));
    drainThroughSentinel();

    EXPECT_FALSE(ran);
}

TEST_P(RealMultimediaTimersTest, PeriodicKilledAfterItsDeadlinePassedDoesNotRun)
{
    int runs = 0;
    const uint32_t id = timers.setEvent(1, 10, [&] { ++runs; }, TimerKind::Periodic);
    holdThread(5);

    // The kill must also drop the run that is already due, not just the repeats after it.
    EXPECT_TRUE(timers.killEvent(id));
    drainThroughSentinel();

    EXPECT_EQ(runs, 0);
}

TEST_P(RealMultimediaTimersTest, WorkKillingATimerDueAtTheSameMomentDropsItsWork)
{
    std::vector<std::string> ran;
    const platform::TimerInstant armedAt = timers.now();
    // Declared ahead of the first timer because its work captures this id by reference; the real
    // id is assigned below, before any events run.
    uint32_t second = 0;
    timers.setEventFrom(armedAt, 2, 10, [&] {
        ran.push_back("first");
        timers.killEvent(second);
    }, TimerKind::OneShot);
    second = timers.setEventFrom(armedAt, 2, 10, [&] { ran.push_back("second"); }, TimerKind::Periodic);
    // Both timers share the deadline armedAt + 2 ms, and holding the thread makes both due before
    // either can run. The first one's work then kills a timer whose own run is already pending.
    holdThread(5);

    drainThroughSentinel();

    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_P(RealMultimediaTimersTest, PeriodicRepeatsUntilKilled)
{
    int runs = 0;
    const uint32_t id = timers.setEvent(1, 10, [&] { ++runs; }, TimerKind::Periodic);
    ASSERT_TRUE(processUntil([&] { return runs >= 5; }));

    EXPECT_TRUE(timers.killEvent(id));
    // Taken after the kill, so any run from here on is one too many.
    const int runsWhenKilled = runs;
    drainThroughSentinel();

    EXPECT_EQ(runs, runsWhenKilled);
}

TEST_P(RealMultimediaTimersTest, DeadlinesPassedWhileTheThreadWasBusyFoldIntoOneRun)
{
    int runs = 0;
    uint32_t id = 0;
    // The first run holds the thread for ten periods of this 1 ms timer. The passed deadlines
    // merge into a single second run, which kills the timer through the id captured by reference.
    id = timers.setEvent(1, 10, [&] {
        ++runs;
        if (runs == 1)
            holdThread(10); // ten deadlines pass meanwhile
        else
            timers.killEvent(id);
    }, TimerKind::Periodic);

    drainThroughSentinel();
    ASSERT_TRUE(processUntil([&] { return runs == 2; }));
    // Gives a wrongly queued third run the chance to show up before the count is checked.
    drainThroughSentinel();

    EXPECT_EQ(runs, 2);
    // Of at least ten deadlines passed during the hold, one is the second run and the other nine
    // are folded. A slow machine can only add more, hence no exact number.
    EXPECT_GE(timers.folded(), 9u);
}

TEST_P(RealMultimediaTimersTest, WorkMayArmTheNextTimer)
{
    std::vector<int> chain;
    // The function arms itself again through a captured reference, so it must stay alive until the
    // chain has ended. Each run appends the current length, which gives 0, 1, 2, and the third run
    // arms nothing.
    std::function<void()> step = [&] {
        chain.push_back(static_cast<int>(chain.size()));
        if (chain.size() < 3) {
            ASSERT_NE(timers.setEvent(1, 10, step, TimerKind::OneShot), 0u);
        }
    };
    timers.setEvent(1, 10, step, TimerKind::OneShot);

    ASSERT_TRUE(processUntil([&] { return chain.size() == 3; }));
    drainThroughSentinel();
    EXPECT_EQ(chain, (std::vector<int>{0, 1, 2}));
}

TEST_P(RealMultimediaTimersTest, OnlyTheRelayAsksForRealTimePriority)
{
    using Outcome = platform::RealtimePriority::Outcome;
    // Without a relay this is the outcome of a default-constructed value. With one, either a
    // granted or a refused request passes, since that depends on the rights the system gives the
    // process.
    const Outcome outcome = realtimePriority().outcome;
    if (GetParam() == Delivery::Direct)
        EXPECT_EQ(outcome, Outcome::NotAsked);
    else
        EXPECT_NE(outcome, Outcome::NotAsked) << realtimePriority().describe().toStdString();
}

TEST(RealMultimediaTimersLifetime, DestructionDropsPendingWork)
{
    bool dueRan = false;
    bool scheduledRan = false;
    auto timers = std::make_unique<platform::RealMultimediaTimers>();
    timers->setEvent(1, 10, [&] { dueRan = true; }, TimerKind::OneShot);
    timers->setEvent(1000000, 10, [&] { scheduledRan = true; }, TimerKind::Periodic);
    // Waits 5 ms without running events, so at destruction one timer is due but undelivered and
    // the other is still far from its deadline.
    const platform::TimerInstant until = timers->now() + 5000000;
    ASSERT_TRUE(blockUntil([&] { return timers->now() > until; }));

    timers.reset();
    // Delivers whatever the destroyed service may have left in the event queue; neither work may
    // run from it.
    QCoreApplication::processEvents();

    EXPECT_FALSE(dueRan);
    EXPECT_FALSE(scheduledRan);
}

class QtWindowTimersTest : public ::testing::Test {
protected:
    platform::QtWindowTimers timers;
};

class QtWindowTimerClamp : public QtWindowTimersTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(QtWindowTimerClamp, IntervalIsClampedIntoTheDesktopRange)
{
    timers.setTimer(100, GetParam().requestedMs, [] {});

    EXPECT_TRUE(timers.isTimerSet(100));
    EXPECT_EQ(timers.intervalMs(100), GetParam().effectiveMs);
}

// The range is 10 to 0x7FFFFFFF ms: 0 and 9 are raised to 10, 0xFFFFFFFF is lowered to the top,
// and values inside stay as they are.
INSTANTIATE_TEST_SUITE_P(Intervals, QtWindowTimerClamp,
                         ::testing::Values(ClampCase{0, 10}, ClampCase{9, 10}, ClampCase{50, 50},
                                           ClampCase{0x7FFFFFFF, 0x7FFFFFFF}, ClampCase{0xFFFFFFFF, 0x7FFFFFFF}),
                         PrintedName());

TEST_F(QtWindowTimersTest, SettingAnIdAgainReplacesItsWork)
{
    int oldRuns = 0;
    int newRuns = 0;
    timers.setTimer(100, 10, [&] { ++oldRuns; });
    timers.setTimer(100, 10, [&] { ++newRuns; });

    // Both timers use the same 10 ms interval, so a surviving old one would have had time to tick
    // during two runs of the new one.
    ASSERT_TRUE(processUntil([&] { return newRuns >= 2; }));
    EXPECT_EQ(oldRuns, 0);
    EXPECT_TRUE(timers.isTimerSet(100));
}

TEST_F(QtWindowTimersTest, WorkThatKillsItsOwnTimerRunsOnce)
{
    int runs = 0;
    timers.setTimer(100, 10, [&] {
        ++runs;
        // The timer is killed from inside its own work, so killTimer has to cope with being called
        // during that timer's tick.
        timers.killTimer(100);
    });
    ASSERT_TRUE(processUntil([&] { return runs == 1; }));
    EXPECT_FALSE(timers.isTimerSet(100));

    // Another timer's later ticks show that the killed one stays quiet.
    int otherRuns = 0;
    timers.setTimer(7, 10, [&] { ++otherRuns; });
    ASSERT_TRUE(processUntil([&] { return otherRuns >= 3; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(QtWindowTimersTest, KillIsHarmlessWhenNotSet)
{
    timers.killTimer(100);
    EXPECT_FALSE(timers.isTimerSet(100));
    // An id that is not set reports 0, which no set timer can report because intervals are at
    // least 10.
    EXPECT_EQ(timers.intervalMs(100), 0u);
}

} // namespace
