// The recording behind the timing diagram: what it keeps, for how long, and what its summaries say.
#include "platform/virtualclock.h"
#include "port/portlines.h"
#include "port/portrecorder.h"
#include "port/registers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class Recording : public ::testing::Test {
protected:
    int64_t nowNs() const { return clock.nowMs() * 1'000'000; }
    void out(uint16_t address, uint8_t value) { recorder.portAccessed(address, value, true); }
    void in(uint8_t raw) { recorder.portAccessed(StatusPort, raw, false); }

    platform::VirtualClock clock;
    PortRecorder recorder{[this] { return nowNs(); }, 4096};
};

TEST_F(Recording, StoresOutputsThatChangeAndEveryStatusRead)
{
    out(DataPort, 0x55);
    clock.advance(3);
    out(DataPort, 0x55); // no change: not stored
    out(ControlPort, 0x01);
    out(ControlPort, 0x11); // only a bit beyond the four lines: no change
    recorder.portAccessed(DataPort, 0x55, false); // reading an output back changes nothing
    clock.advance(2);
    in(0x78);
    in(0x78); // every read is a moment the status was seen

    ASSERT_EQ(recorder.end() - recorder.first(), 4u);
    EXPECT_EQ(recorder.timeAt(0), 0);
    EXPECT_EQ(recorder.linesAt(0), 0x55u | portlines::kDataKnown);
    EXPECT_EQ(recorder.timeAt(1), 3'000'000);
    EXPECT_EQ(recorder.linesAt(1), 0x55u | 0x100u | portlines::kDataKnown | portlines::kControlKnown);
    EXPECT_EQ(recorder.timeAt(2), 5'000'000);
    // Raw 0x78: ERROR, SLCT, PE, ACK high, and register bit 7 clear, which is BUSY high on the wire.
    EXPECT_EQ(recorder.linesAt(2) >> portlines::kFirstStatus & 0x1F, 0x1Fu);
    EXPECT_TRUE(recorder.linesAt(3) & portlines::kStatusKnown);
}

TEST_F(Recording, OldestMomentsFallOffAndTheNewestStay)
{
    ASSERT_EQ(recorder.capacity(), 4096u);
    for (int i = 0; i < 10000; ++i) {
        clock.advance(1);
        out(DataPort, uint8_t(i));
    }
    EXPECT_EQ(recorder.end(), 10000u);
    EXPECT_EQ(recorder.first(), 10000u - 4096u);
    EXPECT_EQ(recorder.timeAt(recorder.first()), int64_t(10000 - 4096 + 1) * 1'000'000);
    EXPECT_EQ(portlines::dataByte(recorder.linesAt(recorder.end() - 1)), uint8_t(9999));
    EXPECT_EQ(recorder.lowerBound(0), recorder.first());
    EXPECT_EQ(recorder.lowerBound(9000 * 1'000'000LL), 8999u);
    EXPECT_EQ(recorder.lowerBound(20000 * 1'000'000LL), recorder.end());
}

// Random data and control writes and status reads, then spans of random stretches against every moment in them.
class RecordingSpans : public Recording {
protected:
    void access(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(random() % 3);
            switch (random() % 3) {
            case 0: out(DataPort, uint8_t(random())); break;
            case 1: out(ControlPort, uint8_t(random())); break;
            default: in(uint8_t(random()));
            }
        }
    }
    void expectSpansAgree()
    {
        const uint64_t stored = recorder.end() - recorder.first();
        for (int trial = 0; trial < 2000; ++trial) {
            const uint64_t a = recorder.first() + random() % (stored + 1);
            const uint64_t b = recorder.first() + random() % (stored + 1);
            const uint64_t from = std::min(a, b), to = std::max(a, b);
            PortRecorder::Span expected;
            for (uint64_t i = from; i < to; ++i)
                expected.add(recorder.linesAt(i));
            const PortRecorder::Span found = recorder.span(from, to);
            ASSERT_EQ(found.all, expected.all) << from << ".." << to;
            ASSERT_EQ(found.any, expected.any) << from << ".." << to;
        }
    }
    std::mt19937 random{15};
};

TEST_F(RecordingSpans, AgreeWithEveryMomentAfterTheRingWrapped)
{
    access(12000);
    ASSERT_GT(recorder.end(), 2 * recorder.capacity());
    ASSERT_EQ(recorder.end() - recorder.first(), recorder.capacity());
    expectSpansAgree();
}

TEST_F(RecordingSpans, LeaveOutWhatWasClearedThoughTheRingStillHoldsIt)
{
    access(12000);
    recorder.clear();
    const uint64_t clearedAt = recorder.first();
    access(2000);
    ASSERT_EQ(recorder.first(), clearedAt);
    expectSpansAgree();
}

TEST_F(Recording, ClearStartsAgainFromTheLinesAsTheyAre)
{
    out(DataPort, 0x0F);
    clock.advance(10);
    recorder.clear();
    ASSERT_EQ(recorder.end() - recorder.first(), 1u);
    EXPECT_EQ(recorder.timeAt(recorder.first()), 10'000'000);
    EXPECT_EQ(recorder.linesAt(recorder.first()), 0x0Fu | portlines::kDataKnown);
}

TEST_F(Recording, PauseStoresNothingAndResumingStoresTheLinesAsTheyAre)
{
    out(DataPort, 1);
    recorder.setPaused(true);
    clock.advance(5);
    out(DataPort, 2);
    in(0x00);
    EXPECT_EQ(recorder.end(), 1u);
    clock.advance(5);
    recorder.setPaused(false);
    ASSERT_EQ(recorder.end(), 2u);
    EXPECT_EQ(recorder.timeAt(1), 10'000'000);
    EXPECT_EQ(portlines::dataByte(recorder.linesAt(1)), 2);
    EXPECT_TRUE(recorder.linesAt(1) & portlines::kStatusKnown);
}

TEST(RecordingCapacity, TheWindowsRecordingHoldsFourMillionMomentsInAtMost64MB)
{
    PortRecorder recorder([] { return int64_t(0); });
    EXPECT_GE(recorder.capacity(), 4'000'000u);
    EXPECT_LE(recorder.memoryBytes(), size_t(64) << 20);
}

} // namespace
