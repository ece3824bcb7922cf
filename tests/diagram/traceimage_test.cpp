// The trace picture at a high-density screen's scale: every logical pixel a whole block of device pixels,
// showing what the picture at scale 1 shows.
#include "diagram/traceimage.h"
#include "port/registers.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr int64_t kMs = 1'000'000;

TEST(TraceImage, AtScaleTwoEachPixelIsATwoByTwoBlockOfThePlainPicture)
{
    int64_t nowNs = 0;
    PortRecorder recording([&nowNs] { return nowNs; }, 4096);
    for (int ms = 0; ms < 300; ms += 7) {
        nowNs = ms * kMs;
        recording.portAccessed(DataPort, uint8_t(ms * 13), true);
        recording.portAccessed(ControlPort, uint8_t(ms), true);
        recording.portAccessed(StatusPort, uint8_t(ms * 5), false);
    }
    diagram::TimeWindow window(0);
    window.set(0, 1e6);
    diagram::TraceImage plain(recording);
    diagram::TraceImage sharp(recording);
    constexpr int kColumns = 320, kHeight = 360;
    plain.update(window, kColumns, kHeight, 1);
    sharp.update(window, kColumns, kHeight, 2);
    ASSERT_EQ(sharp.image().size(), QSize(2 * kColumns, 2 * kHeight));
    EXPECT_EQ(sharp.image().devicePixelRatio(), 2.0);
    int differing = 0;
    for (int y = 0; y < 2 * kHeight; ++y)
        for (int x = 0; x < 2 * kColumns; ++x)
            differing += sharp.image().pixel(x, y) != plain.image().pixel(x / 2, y / 2);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(plain.image().pixel(100, 4), plain.image().pixel(100, 10)); // something was drawn at all
}

} // namespace
