// The run's owner: what it shows to the port's observers, and that a run ends in one place.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

struct Seen {
    uint16_t address;
    uint8_t value;
    bool write;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out)
{
    *out << (s.write ? "write 0x" : "read 0x") << std::hex << s.address << " 0x" << int(s.value) << std::dec;
}

// Records each access with what the port held once it was done.
class Watcher final : public PortObserver {
public:
    explicit Watcher(const RecordingDriver& port) : port_(port) {}
    void portAccessed(uint16_t address, uint8_t value, bool write) override
    {
        seen.push_back({address, value, write});
        tracedBefore.push_back(port_.trace.size());
    }
    std::vector<Seen> seen;
    std::vector<size_t> tracedBefore; // how many accesses the port had made when each was reported

private:
    const RecordingDriver& port_;
};

TEST(Session, ObserversSeeEveryAccessOfTheRunAfterItHappened)
{
    ScriptRun s;
    Watcher watcher(s.driver);
    s.session.addObserver(watcher);
    s.driver.rawStatus = 0x80;
    s.load({{"SET_DATA", "$12"}, {"GET_STAT"}, {"SEND_DATA", "$34", "1", "0"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);

    EXPECT_EQ(watcher.seen, (std::vector<Seen>{{DataPort, 0x12, true},
                                               {StatusPort, 0x80, false},
                                               {DataPort, 0x34, true},
                                               {ControlPort, 0x01, true},
                                               {ControlPort, 0x00, true}}));
    EXPECT_EQ(watcher.tracedBefore, (std::vector<size_t>{1, 2, 3, 4, 5}));
}

TEST(Session, ARemovedObserverSeesNoMore)
{
    ScriptRun s;
    Watcher kept(s.driver);
    Watcher removed(s.driver);
    s.session.addObserver(kept);
    s.session.addObserver(removed);
    s.port.writeData(1);
    s.session.removeObserver(removed);
    s.session.removeObserver(removed); // one it no longer has: nothing happens
    s.generator.startGenerator();
    s.runFor(s.state.genHighMs + 60);

    EXPECT_EQ(removed.seen, (std::vector<Seen>{{DataPort, 1, true}}));
    // The generator's two edges, each with its send pulse.
    EXPECT_EQ(kept.seen.size(), 1u + 6u);
    EXPECT_EQ(kept.seen[4], (Seen{DataPort, static_cast<uint8_t>(s.state.genValue ^ s.state.genToggleMask), true}));
}

TEST(Session, AStopRowEndsTheRunOnceWithEveryTimerCancelled)
{
    ScriptRun s;
    s.load({{"TRIGGER", "100", "100", "1", "1"}, {"MONITOR", "Status", "100", "31"}, {"STOP"}});
    s.pressRun();
    s.runFor(1000);
    EXPECT_EQ(s.host.stopTimes.size(), 1u);
    EXPECT_TRUE(s.stopped());
    EXPECT_FALSE(s.generator.running());
    EXPECT_FALSE(s.monitor.running());
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

TEST(Session, KnowsWhetherARunIsGoing)
{
    ScriptRun s;
    s.load({{"SET_DATA", "1"}, {"WAIT", "500"}, {"STOP"}});
    EXPECT_FALSE(s.session.running());
    s.session.singleStep(0); // a step runs within the click: no run goes on
    EXPECT_FALSE(s.session.running());
    s.pressRun();
    s.runFor(100);
    EXPECT_TRUE(s.session.running());
    s.runFor(1000);
    EXPECT_FALSE(s.session.running());
    EXPECT_EQ(s.host.stopTimes.size(), 1u);
}

TEST(Session, AnEmptyTableEndsTheRunAtItsStart)
{
    ScriptRun s;
    EXPECT_FALSE(s.session.startRun());
    EXPECT_FALSE(s.session.running());
    EXPECT_EQ(s.host.stopTimes, std::vector<int64_t>{0});
}

TEST(Session, TellsEachStartAndStopOfTheGeneratorAndTheMonitor)
{
    ScriptRun s;
    s.driver.rawStatus = 0x80; // no line active: the monitor keeps polling
    s.generator.startGenerator();
    s.monitor.startMonitor();
    EXPECT_EQ(s.host.activityChanges, 2);
    s.pressStop();
    EXPECT_EQ(s.host.activityChanges, 4);
    s.pressStop(); // nothing was running
    EXPECT_EQ(s.host.activityChanges, 4);
}

TEST(Session, GoingAwayCancelsEverythingAndTellsNothing)
{
    ScriptRun s;
    s.driver.rawStatus = 0x80;
    FakeHost host;
    {
        Session session(s.driver, SessionTimers{s.clock, s.clock, s.clock}, s.rows, s.lamps, s.state, host);
        session.generator().startGenerator();
        session.monitor().startMonitor();
        host.activityChanges = 0;
    }
    EXPECT_EQ(host.activityChanges, 0);
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

} // namespace
