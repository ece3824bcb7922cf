#include "platform/wakelead.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <string>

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
