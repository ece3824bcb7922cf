// "Опрос входов": status reads at a period, seen only by the one observer it was given.
#include "platform/virtualclock.h"
#include "port/recordingdriver.h"
#include "port/registers.h"
#include "port/statussampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the sampler on a virtual clock, so a test says how many milliseconds pass and can foretell
// each read. The sampler reads through a driver whose status byte the test sets, and hands what it
// read to the observer, which notes it with the clock's time. Tests compare those notes with the
// expected ticks.
struct Reading {
    int64_t ms;
    uint8_t value;
    bool operator==(const Reading&) const = default;
};

class SeenReads final : public PortObserver {
public:
    explicit SeenReads(const platform::VirtualClock& clock) : clock_(clock) {}
    void portAccessed(uint16_t address, uint8_t value, bool write) override
    {
        EXPECT_EQ(address, StatusPort);
        EXPECT_FALSE(write);
        reads.push_back({clock_.nowMs(), value});
    }
    std::vector<Reading> reads;

private:
    const platform::VirtualClock& clock_;
};

class Sampling : public ::testing::Test {
protected:
    platform::VirtualClock clock;
    RecordingDriver driver{[this] { return clock.nowMs(); }};
    SeenReads seen{clock};
    // Comes after the driver, clock and observer it is built from, so it is also destroyed before
    // them.
    StatusSampler sampler{driver, clock, seen};
};

TEST_F(Sampling, ReadsTheStatusAtItsPeriodUntilStopped)
{
    driver.rawStatus = 0x40;
    ASSERT_TRUE(sampler.start(10));
    clock.advance(30);
    // Set between the tick at 30 ms and the one due at 40; stopping at 35 means 0x80 must not be
    // seen.
    driver.rawStatus = 0x80;
    clock.advance(5);
    sampler.stop();
    clock.advance(100);
    EXPECT_EQ(seen.reads, (std::vector<Reading>{{10, 0x40}, {20, 0x40}, {30, 0x40}}));
    EXPECT_EQ(driver.trace.size(), 3u);
    EXPECT_FALSE(sampler.running());
}

TEST_F(Sampling, PeriodIsKeptWithinOneToAThousandMilliseconds)
{
    // 0 counts as 1 ms, hence three reads in 3 ms.
    ASSERT_TRUE(sampler.start(0));
    clock.advance(3);
    EXPECT_EQ(seen.reads.size(), 3u);
    // 5000 counts as 1000, so 2000 ms add two reads to the three; a surviving 1 ms timer would add
    // about 2000 more.
    ASSERT_TRUE(sampler.start(5000)); // restarting replaces the first timer
    clock.advance(2000);
    EXPECT_EQ(seen.reads.size(), 5u);
}

TEST_F(Sampling, RefusedTimerLeavesSamplingOff)
{
    clock.refuse = [](uint32_t, platform::TimerKind) { return true; };
    EXPECT_FALSE(sampler.start(10));
    EXPECT_FALSE(sampler.running());
}

} // namespace
