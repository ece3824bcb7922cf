// The six lamp pictures: round lamps, transparent outside, lit ones brighter, sharp at any screen scale.
#include "panel/lamppictures.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class LampPictures : public ::testing::TestWithParam<qreal> {};

TEST_P(LampPictures, AreRoundLampsOf16PointsAtTheScreenScale)
{
    const qreal scale = GetParam();
    // The loop needs the picture indices to be consecutive from RedDark to YellowLit, so a new
    // picture has to go between them to be checked here.
    for (int index = RedDark; index <= YellowLit; ++index) {
        const QPixmap picture = lampPicture(index, scale);
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(16, 16)) << index;
        // QPixmap::size() counts device pixels: at scale 2.0 the picture is 32 by 32 pixels, while
        // its device-independent size stays 16 by 16.
        EXPECT_EQ(picture.size(), QSize(16, 16) * scale) << "drawn at full resolution, " << index;
        const QImage image = picture.toImage();
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corners are transparent, " << index;
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0) << index;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, LampPictures, ::testing::Values(1.0, 2.0));

int centreBrightness(int index)
{
    const QImage image = lampPicture(index, 1.0).toImage();
    return image.pixelColor(8, 8).value();
}

QColor glassColour(int index)
{
    // Off centre, where the glass shows its own colour rather than the glow.
    return lampPicture(index, 1.0).toImage().pixelColor(8, 11);
}

TEST(LampPicture, LitLampsHaveABrightCentre)
{
    // Each dark index is directly followed by its lit partner, so dark + 1 names the lit lamp. The
    // brightness is the HSV value from 0 to 255, and the lit centre must exceed the dark one by
    // more than 60.
    for (int dark : {RedDark, GreenDark, YellowDark})
        EXPECT_GT(centreBrightness(dark + 1), centreBrightness(dark) + 60) << dark;
}

TEST(LampPicture, EachPairHasItsColour)
{
    EXPECT_GT(glassColour(RedLit).red(), glassColour(RedLit).green() * 2);
    EXPECT_GT(glassColour(GreenLit).green(), glassColour(GreenLit).red() * 2);
    // Yellow is red and green together, so both must be more than twice the blue.
    EXPECT_GT(glassColour(YellowLit).red(), glassColour(YellowLit).blue() * 2);
    EXPECT_GT(glassColour(YellowLit).green(), glassColour(YellowLit).blue() * 2);
}

TEST(LampPicture, AnUnknownIndexGivesNoPicture)
{
    // Valid indices run from 0 to 5, so 6 and -1 are the nearest values outside on either side.
    EXPECT_TRUE(lampPicture(6).isNull());
    EXPECT_TRUE(lampPicture(-1).isNull());
}

} // namespace
