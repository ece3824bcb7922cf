// The recording behind the timing diagram: what it keeps, for how long, and what its summaries say.
#include "platform/virtualclock.h"
#include "port/portlines.h"
#include "port/portrecorder.h"
#include "port/registers.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

class Recording : public ::testing::Test {
protected:
    int64_t nowNs() const { return clock.nowMs() * 1'000'000; }
    void out(uint16_t address, uint8_t value) { recorder.portAccessed(address, value, true); }
    void in(uint8_t raw) { recorder.portAccessed(StatusPort, raw, false); }
    // A status read that shows these five lines (a status image).
    void inImage(uint8_t image) { in(uint8_t((image ^ kBusy) << 3)); }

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

// Accesses that are no output changing and no status read: nothing is stored and the lines stay.
struct IgnoredAccess {
    const char* name;
    uint16_t address;
    uint8_t value;
    bool write;
};

void PrintTo(const IgnoredAccess& a, std::ostream* os)
{
    *os << a.name;
}

class RecordingIgnores : public Recording, public ::testing::WithParamInterface<IgnoredAccess> {};

TEST_P(RecordingIgnores, AnAccessThatChangesNoLine)
{
    out(DataPort, 0x55);
    out(ControlPort, 0x05);
    in(0x78);
    const uint64_t end = recorder.end();
    const uint32_t lines = recorder.lines();
    clock.advance(1);

    recorder.portAccessed(GetParam().address, GetParam().value, GetParam().write);

    EXPECT_EQ(recorder.end(), end);
    EXPECT_EQ(recorder.lines(), lines);
}

INSTANTIATE_TEST_SUITE_P(Accesses, RecordingIgnores,
                         ::testing::Values(IgnoredAccess{"statusWrittenLow", StatusPort, 0x00, true},
                                           IgnoredAccess{"statusWrittenHigh", StatusPort, 0xFF, true},
                                           IgnoredAccess{"dataReadBack", DataPort, 0xAA, false},
                                           IgnoredAccess{"controlReadBack", ControlPort, 0x0A, false},
                                           IgnoredAccess{"registerBeyondThePort", ControlPort + 1, 0xFF, true}),
                         PrintedName());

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

// A whole block whose first moment alone has ERROR and SLCT high and PE, ACK and BUSY low, the others the other
// way round, and the moments before it like those others: the block's summary must have both kinds.
struct WholeBlock {
    const char* name;
    uint64_t start;
    uint64_t size;
};

void PrintTo(const WholeBlock& b, std::ostream* os)
{
    *os << b.name;
}

class RecordingBlockSummary : public Recording, public ::testing::WithParamInterface<WholeBlock> {};

TEST_P(RecordingBlockSummary, IncludesTheBlocksFirstMoment)
{
    const WholeBlock block = GetParam();
    constexpr uint8_t kFirst = kError | kSlct;
    constexpr uint8_t kOthers = kPe | kAck | kBusy;
    for (uint64_t i = 0; i < block.start; ++i)
        inImage(kOthers);
    inImage(kFirst);
    for (uint64_t i = 1; i < block.size; ++i)
        inImage(kOthers);
    ASSERT_EQ(recorder.end(), block.start + block.size);
    ASSERT_LE(recorder.first(), block.start);

    const PortRecorder::Span found = recorder.span(block.start, block.start + block.size);

    EXPECT_EQ(found.all >> portlines::kFirstStatus & 0x1F, 0u);
    EXPECT_EQ(found.any >> portlines::kFirstStatus & 0x1F, 0x1Fu);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RecordingBlockSummary,
                         ::testing::Values(WholeBlock{"firstSmall", 0, PortRecorder::kSmallBlock},
                                           WholeBlock{"secondSmall", 64, PortRecorder::kSmallBlock},
                                           WholeBlock{"smallAfterTheRingWrapped", 4096 + 128, PortRecorder::kSmallBlock},
                                           WholeBlock{"firstLarge", 0, PortRecorder::kLargeBlock},
                                           WholeBlock{"largeAfterTheRingWrapped", 4096, PortRecorder::kLargeBlock}),
                         PrintedName());

// 1000 moments that fell off, then 3096 with ERROR high and 1000 with SLCT high: the ring of 4096 holds
// [1000, 5096). A span asked for from before its first moment, or past its end, covers what it holds of that
// stretch and nothing that fell off.
struct Stretch {
    const char* name;
    uint64_t from;
    uint64_t to;
};

void PrintTo(const Stretch& s, std::ostream* os)
{
    *os << s.name;
}

class RecordingSpanOfAStretch : public Recording, public ::testing::WithParamInterface<Stretch> {};

TEST_P(RecordingSpanOfAStretch, CoversOnlyTheStoredMomentsInIt)
{
    for (int i = 0; i < 1000; ++i)
        inImage(kPe | kAck | kBusy);
    for (int i = 0; i < 3096; ++i)
        inImage(kError);
    for (int i = 0; i < 1000; ++i)
        inImage(kSlct);
    ASSERT_EQ(recorder.first(), 1000u);
    ASSERT_EQ(recorder.end(), 5096u);
    PortRecorder::Span expected;
    for (uint64_t i = std::max(GetParam().from, recorder.first()); i < std::min(GetParam().to, recorder.end()); ++i)
        expected.add(recorder.linesAt(i));

    const PortRecorder::Span found = recorder.span(GetParam().from, GetParam().to);

    EXPECT_EQ(found.all, expected.all);
    EXPECT_EQ(found.any, expected.any);
}

INSTANTIATE_TEST_SUITE_P(Stretches, RecordingSpanOfAStretch,
                         ::testing::Values(Stretch{"fromTheStart", 0, 5096}, Stretch{"fromJustBefore", 999, 1010},
                                           Stretch{"endingAtTheFirst", 0, 1000}, Stretch{"allFallenOff", 100, 900},
                                           Stretch{"pastTheEnd", 1000, 9000}, Stretch{"everything", 0, UINT64_MAX}),
                         PrintedName());

TEST_F(Recording, SpanFromBeforeAClearLeavesOutTheClearedMoments)
{
    for (int i = 0; i < 99; ++i)
        inImage(kBusy);
    inImage(kPe);
    recorder.clear(); // stores the lines as they are: PE high
    inImage(kError);

    const PortRecorder::Span found = recorder.span(0, recorder.end());

    EXPECT_EQ(found.any >> portlines::kFirstStatus & 0x1F, uint32_t(kPe | kError));
    EXPECT_EQ(found.all >> portlines::kFirstStatus & 0x1F, 0u);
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
