// How the diagram writes times and steps its ruler.
#include "diagram/timeformat.h"

#include <gtest/gtest.h>

namespace {

using diagram::formatDuration;

struct Written {
    int64_t ns;
    const char* text;
};

void PrintTo(const Written& w, std::ostream* out)
{
    *out << w.ns << " ns as \"" << w.text << '"';
}

class DurationText : public ::testing::TestWithParam<Written> {};

TEST_P(DurationText, IsExactInTheLargestUnitUnderIt)
{
    EXPECT_EQ(formatDuration(GetParam().ns).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Diagram, DurationText,
                         ::testing::Values(Written{0, "0 нс"}, Written{750, "750 нс"}, Written{12'500, "12.5 мкс"},
                                           Written{50'000'000, "50 мс"}, Written{1'234'567, "1.234567 мс"},
                                           Written{1'250'000'000, "1.25 с"}, Written{-50'000'000, "-50 мс"},
                                           Written{90'000'000'000, "1 мин 30 с"},
                                           Written{3'725'500'000'000, "1 ч 02 мин 5.5 с"}),
                         [](const auto& info) { return "ns" + std::to_string(info.index); });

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
    EXPECT_EQ(hours[2].label.toStdString(), "2:00:00");
}

} // namespace
