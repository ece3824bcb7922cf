#include "platform/wakelead.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::WakeLead;

struct LeadCase {
    const char* name;
    int64_t typicalNs; // most wake-ups
    int64_t rareNs;    // one in rareEvery
    int rareEvery;
    int64_t expectedNs;
};

void PrintTo(const LeadCase& c, std::ostream* out)
{
    *out << c.name;
}

class WakeLeadFollows : public ::testing::TestWithParam<LeadCase> {};

TEST_P(WakeLeadFollows, AHighPercentileOfTheLatenessWithinBounds)
{
    const LeadCase c = GetParam();
    WakeLead lead;
    EXPECT_EQ(lead.ns(), WakeLead::kInitialNs);

    for (int i = 1; i <= 512; ++i)
        lead.record(i % c.rareEvery == 0 ? c.rareNs : c.typicalNs);

    EXPECT_EQ(lead.ns(), c.expectedNs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WakeLeadFollows,
    ::testing::Values(LeadCase{"steady", 50000, 50000, 1, 60000},
                      // One wake-up in 50 very late is not worth spinning for on every other.
                      LeadCase{"rareOutliers", 50000, 3000000, 50, 60000},
                      // One in ten is: the lead covers it.
                      LeadCase{"frequentLateOnes", 50000, 90000, 10, 100000},
                      LeadCase{"prompt", 1000, 1000, 1, WakeLead::kMinimumNs},
                      LeadCase{"hopeless", 5000000, 5000000, 1, WakeLead::kMaximumNs}),
    PrintedName());

// Wake-ups late by 0, step, 2 step … in a shuffled order: the lead is the one at the 95th-percentile rank of the
// wake-ups looked at, floor((n - 1) * 0.95) from the earliest, plus the spin's margin of 10 us.
struct RampCase {
    const char* name;
    int staleCount; // very late wake-ups first, which the window of 256 has to have forgotten
    int rampCount;
    int64_t stepNs;
    int64_t expectedNs;
};

void PrintTo(const RampCase& c, std::ostream* out)
{
    *out << c.name;
}

class WakeLeadOnARamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(WakeLeadOnARamp, IsThePercentileRankPlusTheMargin)
{
    const RampCase c = GetParam();
    std::vector<int64_t> ramp;
    for (int i = 0; i < c.rampCount; ++i)
        ramp.push_back(i * c.stepNs);
    std::shuffle(ramp.begin(), ramp.end(), std::mt19937(7));
    WakeLead lead;

    for (int i = 0; i < c.staleCount; ++i)
        lead.record(5000000);
    for (const int64_t lateness : ramp)
        lead.record(lateness);

    EXPECT_EQ(lead.ns(), c.expectedNs);
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, WakeLeadOnARamp,
    ::testing::Values(RampCase{"firstUpdate", 0, 16, 1000, 14 * 1000 + 10000},   // rank 14 of 16
                      RampCase{"partWindow", 0, 48, 1000, 44 * 1000 + 10000},    // rank 44 of 48 (44.65)
                      RampCase{"fullWindow", 0, 256, 300, 242 * 300 + 10000},    // rank 242 of 256 (242.25)
                      RampCase{"afterTheRingWrapped", 128, 256, 300, 242 * 300 + 10000}),
    PrintedName());

TEST(WakeLead, ShrinksAgainWhenWakeUpsBecomePrompt)
{
    WakeLead lead;
    for (int i = 0; i < 256; ++i)
        lead.record(100000);
    ASSERT_EQ(lead.ns(), 110000);

    for (int i = 0; i < 256; ++i)
        lead.record(30000);

    EXPECT_EQ(lead.ns(), 40000);
}

TEST(WakeLead, UpperBoundIsTheWaitersOwn)
{
    WakeLead lead(500000);
    for (int i = 0; i < 256; ++i)
        lead.record(5000000);

    EXPECT_EQ(lead.ns(), 500000);
}

} // namespace
