/*
 * Drives the monitor with a scripted status register on the virtual clock. At each interval of a
 * window timer the monitor reads the register, shows the image on the status lamps and compares it
 * with monitorMask; it ends once all masked lines are active. What a match does depends on the
 * host: with a script running it ends the run, otherwise it releases the monitoring button.
 * RecordingHost counts both, and the driver's trace and the recorded lamps supply the readings.
 */
#include "port/monitor.h"
#include "tests/port/portfixture.h"

#include <functional>

namespace {

class RecordingHost final : public MonitorHost {
public:
    bool scriptRunning() const override { return runningScript; }
    // Counts first, then calls the handler, which the fixture uses to stop the monitor from within
    // the monitor's own timer work.
    void endRun() override
    {
        ++stopClicks;
        if (onStop)
            onStop();
    }
    void releaseMonitoringButton() override { ++releases; }

    bool runningScript = false;
    int stopClicks = 0;
    int releases = 0;
    std::function<void()> onStop;
};

class MonitorTest : public PortFixture {
protected:
    MonitorTest()
    {
        state.monitorPeriodMs = 100;
        // The stop handler ends every timed activity, the monitor included.
        host.onStop = [this] { monitor.stopMonitor(); };
    }

    std::vector<PortAccess> reads() const
    {
        std::vector<PortAccess> result;
        for (const auto& access : driver.trace)
            if (!access.write)
                result.push_back(access);
        return result;
    }

    std::vector<std::pair<int64_t, uint8_t>> statusLamps() const
    {
        std::vector<std::pair<int64_t, uint8_t>> result;
        for (const auto& d : lamps.drawings)
            if (d.lamps == Lamps::Status)
                result.emplace_back(d.ms, d.value);
        return result;
    }

    // The value is the raw register byte, not the image shown on the lamps: raw 0x00 appears there
    // as 0x10.
    static PortAccess read(int64_t ms, uint8_t raw) { return {ms, false, StatusPort, raw}; }

    // Declared before the monitor, which is given a reference to it, so it is built first and
    // destroyed last.
    RecordingHost host;
    Monitor monitor{port, clock, state, host};
};

TEST_F(MonitorTest, FirstReadingComesOneIntervalAfterTheStart)
{
    driver.rawStatus = 0x00; // image 0x10: only BUSY
    monitor.startMonitor();
    EXPECT_TRUE(monitor.running());
    EXPECT_EQ(clock.windowTimerInterval(Monitor::kTimerId), 100u);

    // Starting reads nothing by itself; the first reading must wait for the full 100 ms.
    clock.advance(99);
    EXPECT_TRUE(reads().empty());
    clock.advance(201);

    EXPECT_EQ(reads(), (std::vector<PortAccess>{read(100, 0x00), read(200, 0x00), read(300, 0x00)}));
    EXPECT_EQ(statusLamps(), (std::vector<std::pair<int64_t, uint8_t>>{{100, 0x10}, {200, 0x10}, {300, 0x10}}));
    EXPECT_TRUE(monitor.running());
    EXPECT_EQ(host.releases, 0);
}

TEST_F(MonitorTest, DefaultMaskEndsOnlyWhenAllFiveLinesAreActive)
{
    // Gives the image 0x0F, four of the five lines, which does not satisfy the default mask. Raw
    // 0x78 clears the top bit and gives 0x1F.
    driver.rawStatus = 0xF8; // BUSY reads 0 in the image
    monitor.startMonitor();
    clock.advance(200);
    EXPECT_TRUE(monitor.running());

    driver.rawStatus = 0x78; // every line active
    clock.advance(100);

    EXPECT_FALSE(monitor.running());
    EXPECT_EQ(host.releases, 1);
    EXPECT_EQ(statusLamps().back(), (std::pair<int64_t, uint8_t>{300, 0x1F}));
}

TEST_F(MonitorTest, MaskChangedWhileRunningAppliesAtTheNextReading)
{
    driver.rawStatus = 0x08; // image 0x11: BUSY and ERROR
    monitor.startMonitor();
    clock.advance(100);
    EXPECT_TRUE(monitor.running());

    // The image 0x11 already satisfies the new mask, but the monitor must not notice before its
    // reading at 200.
    state.monitorMask = 0x11;
    clock.advance(99);
    EXPECT_TRUE(monitor.running());
    clock.advance(1);

    EXPECT_FALSE(monitor.running());
    EXPECT_EQ(reads().size(), 2u);
}

TEST_F(MonitorTest, PeriodChangedWhileRunningAppliesOnlyAtTheNextStart)
{
    driver.rawStatus = 0x00;
    monitor.startMonitor();
    state.monitorPeriodMs = 30;
    clock.advance(200);
    EXPECT_EQ(reads(), (std::vector<PortAccess>{read(100, 0x00), read(200, 0x00)}));

    monitor.startMonitor();
    clock.advance(60);
    // The restart at 200 takes up the new period of 30, so readings follow at 230 and 260.
    EXPECT_EQ(reads().back(), read(260, 0x00));
}

TEST_F(MonitorTest, MaskZeroShowsOneReadingAndStops)
{
    // With no line to wait for, any image matches, so the first reading is shown and also ends the
    // monitor.
    state.monitorMask = 0;
    driver.rawStatus = 0xF8;
    monitor.startMonitor();

    clock.advance(1000);

    EXPECT_EQ(reads(), (std::vector<PortAccess>{read(100, 0xF8)}));
    EXPECT_EQ(statusLamps(), (std::vector<std::pair<int64_t, uint8_t>>{{100, 0x0F}}));
    EXPECT_FALSE(monitor.running());
    EXPECT_EQ(host.releases, 1);
    EXPECT_EQ(host.stopClicks, 0);
}

TEST_F(MonitorTest, MatchDuringAScriptRunStopsTheRun)
{
    host.runningScript = true;
    driver.rawStatus = 0x78;
    monitor.startMonitor();

    clock.advance(1000);

    EXPECT_EQ(host.stopClicks, 1);
    // The two outcomes exclude each other: a match during a run goes through endRun() and leaves
    // the button alone.
    EXPECT_EQ(host.releases, 0);
    EXPECT_FALSE(monitor.running());
    EXPECT_EQ(reads().size(), 1u);
}

TEST_F(MonitorTest, StatusValueIsLeftToTheReadButton)
{
    state.statusValue = 0x55;
    driver.rawStatus = 0x00;
    monitor.startMonitor();
    clock.advance(300);
    driver.rawStatus = 0x78;
    clock.advance(100);

    EXPECT_FALSE(monitor.running());
    // Three readings without a match and the matching one at 400, none of which may touch
    // statusValue.
    EXPECT_EQ(reads().size(), 4u);
    EXPECT_EQ(state.statusValue, 0x55);
}

TEST_F(MonitorTest, StartingTwiceKeepsOneTimer)
{
    driver.rawStatus = 0x00;
    monitor.startMonitor();
    clock.advance(30);
    monitor.startMonitor();

    clock.advance(300);

    // The second start begins the interval again at 30 and replaces the timer. A timer left from
    // the first start would add a reading at 100.
    EXPECT_EQ(reads(), (std::vector<PortAccess>{read(130, 0x00), read(230, 0x00), read(330, 0x00)}));
}

TEST_F(MonitorTest, StopEndsTheReadingsAndIsHarmlessWhenStopped)
{
    driver.rawStatus = 0x00;
    monitor.stopMonitor();
    monitor.startMonitor();
    clock.advance(100);
    monitor.stopMonitor();
    monitor.stopMonitor();

    clock.advance(1000);

    EXPECT_EQ(reads().size(), 1u);
    EXPECT_FALSE(monitor.running());
    // The host is told about a match, not about a stop from outside.
    EXPECT_EQ(host.releases, 0);
}

} // namespace
