// How the diagram writes times and steps its ruler: one format, SI units, the precision asked for.
#include "diagram/timeformat.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

namespace {

using diagram::formatTime;

struct Written {
    int64_t ns;
    int64_t precision;
    const char* text;
};

void PrintTo(const Written& w, std::ostream* out)
{
    *out << w.ns << " ns to " << w.precision << " ns as \"" << w.text << '"';
}

class TimeText : public ::testing::TestWithParam<Written> {};

TEST_P(TimeText, IsInTheLargestSiUnitUnderItToThePrecisionAsked)
{
    EXPECT_EQ(formatTime(GetParam().ns, GetParam().precision).toStdString(), GetParam().text);
}

constexpr int64_t kSecond = 1'000'000'000;

INSTANTIATE_TEST_SUITE_P(
    Diagram, TimeText,
    ::testing::Values(Written{0, 1, "0 нс"}, Written{750, 1, "750 нс"}, Written{999, 1, "999 нс"},
                      Written{1000, 1, "1 мкс"}, // exactly a microsecond is one, not 1000 нс
                      Written{12'500, 1, "12.5 мкс"}, Written{50'000'000, 1, "50 мс"},
                      Written{1'234'567, 1, "1.234567 мс"}, Written{1'250'000'000, 1, "1.25 с"},
                      Written{-50'000'000, 1, "-50 мс"},
                      Written{60 * kSecond, 1, "60 с"}, // exactly a minute stays in seconds
                      Written{613'500'000'000, 1, "613.5 с"}, Written{3'725'500'000'000, 1, "3725.5 с"},
                      Written{13'747'866'771, 1, "13.747866771 с"},
                      // Readouts to the pixel's precision: digits finer than it are cut off, never rounded up.
                      Written{13'747'866'771, 1'000'000, "13.747 с"}, Written{20'999'999, 1'000'000, "20 мс"},
                      Written{0, 1'000'000, "0 мс"}, Written{1'500'000'000, 100'000'000, "1.5 с"},
                      Written{-1'234'567, 1000, "-1.234 мс"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TimePrecision, IsThePowerOfTenAPixelCovers)
{
    EXPECT_EQ(diagram::pixelPrecision(1), 1);
    EXPECT_EQ(diagram::pixelPrecision(999), 100);
    EXPECT_EQ(diagram::pixelPrecision(1000), 1000); // exactly 10^k ns a pixel reads to 10^k
    EXPECT_EQ(diagram::pixelPrecision(1e6), 1'000'000);
    EXPECT_EQ(diagram::pixelPrecision(2.5e8), 100'000'000);
}

TEST(Ruler, StepsKeepTicksApartAtEveryZoom)
{
    for (double nsPerPixel = 10; nsPerPixel <= 1e11; nsPerPixel *= 3) {
        const int64_t step = diagram::rulerStep(nsPerPixel, 100);
        EXPECT_GE(double(step), nsPerPixel * 100) << nsPerPixel;
        EXPECT_LE(double(step), nsPerPixel * 100 * 5.1 + 1) << nsPerPixel;
    }
}

TEST(Ruler, LabelsUseOneUnitWithTheDecimalsTheStepNeeds)
{
    const auto ticks = diagram::rulerTicks(3'600'000'000'000 - 150'000, 3'600'000'000'000 + 150'000, 100'000);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].label.toStdString(), "3599.9999 с");
    EXPECT_EQ(ticks[1].label.toStdString(), "3600 с");
    EXPECT_EQ(ticks[2].label.toStdString(), "3600.0001 с");
    const auto hours = diagram::rulerTicks(0, 2 * 3'600'000'000'000, 3'600'000'000'000);
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_EQ(hours[2].label.toStdString(), "7200 с");
    // Near zero the whole ruler keeps the unit of its far end.
    const auto small = diagram::rulerTicks(0, 2'000'000, 500'000);
    ASSERT_EQ(small.size(), 5u);
    EXPECT_EQ(small[0].label.toStdString(), "0 мс");
    EXPECT_EQ(small[1].label.toStdString(), "0.5 мс");
    // A part of a longer ruler is written in the unit of the whole.
    const auto part = diagram::rulerTicks(0, 1'000'000, 500'000, 0, 2'000'000'000);
    ASSERT_EQ(part.size(), 3u);
    EXPECT_EQ(part[1].label.toStdString(), "0.0005 с");
}

// Two rulers agree exactly when a tick they share reads the same on both.
struct RulerPair {
    const char* name;
    int64_t fromA, toA, fromB, toB, step, shared;
    bool agree;
};

void PrintTo(const RulerPair& c, std::ostream* out)
{
    *out << c.name;
}

class RulerPairs : public ::testing::TestWithParam<RulerPair> {};

TEST_P(RulerPairs, AgreeWhenASharedTickReadsTheSame)
{
    const RulerPair c = GetParam();
    const auto labelOf = [&](int64_t from, int64_t to) {
        for (const diagram::Tick& tick : diagram::rulerTicks(from, to, c.step))
            if (tick.ns == c.shared)
                return tick.label.toStdString();
        return std::string("no such tick");
    };

    EXPECT_EQ(labelOf(c.fromA, c.toA) == labelOf(c.fromB, c.toB), c.agree);
    EXPECT_EQ(diagram::rulersAgree(c.fromA, c.toA, c.fromB, c.toB), c.agree);
}

constexpr int64_t kMs = 1'000'000;

INSTANTIATE_TEST_SUITE_P(
    Pairs, RulerPairs,
    ::testing::Values(RulerPair{"intoSeconds", 0, 900 * kMs, 100 * kMs, 1000 * kMs, 100 * kMs, 500 * kMs, false},
                      RulerPair{"withinSeconds", 1200 * kMs, 2200 * kMs, 1500 * kMs, 2500 * kMs, 100 * kMs,
                                2000 * kMs, true},
                      RulerPair{"withinMicroseconds", 2'000, 900'000, 10'000, 950'000, 100'000, 500'000, true},
                      // Before a zero set later: the far end is the start.
                      RulerPair{"beforeTheZero", -900 * kMs, 0, -1100 * kMs, -100 * kMs, 100 * kMs, -500 * kMs,
                                false}),
    PrintedName());

} // namespace
