// The pictures are compiled in and render sharp at 1x and 2x; the help file lies beside the executables.
#include "resources/resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Makes the compiled-in pictures available, then renders them and counts painted pixels, since a
// picture that fails to draw can still have the right size. The icon tests load the resources in
// their SetUp and the logo test does so itself, whichever runs first. The help file is looked up
// on disk instead and needs no loading.
void loadResourcesOnce()
{
    // A static local is initialised once per process, and the comma expression turns the call into
    // a value for it.
    static const bool loaded = (initResources(), true);
    (void)loaded;
}

int opaquePixels(const QImage& image)
{
    // Any alpha above 0 counts, so soft edges are included and a blank image gives 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

class IconTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { loadResourcesOnce(); }
    QString path() const { return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(GetParam())); }
};

TEST_P(IconTest, RendersAtOneAndTwoTimesScale)
{
    ASSERT_TRUE(QFile::exists(path())) << qPrintable(path());
    const QIcon icon(path());

    const QImage normal = icon.pixmap(16, 16).toImage();
    EXPECT_EQ(normal.size(), QSize(16, 16));
    // More than 16 of the 256 pixels must be painted.
    EXPECT_GT(opaquePixels(normal), 16);

    const QPixmap retina = icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(retina.size(), QSize(32, 32)); // drawn at 2x, not scaled up from 16 px
    EXPECT_DOUBLE_EQ(retina.devicePixelRatio(), 2.0);
    // The same drawing at 2x covers about four times the pixels, so the bound grows from 16 to 64.
    EXPECT_GT(opaquePixels(retina.toImage()), 4 * 16);
}

INSTANTIATE_TEST_SUITE_P(EveryControl, IconTest,
                         ::testing::Values("ButNew", "ButOpen", "ButSave", "ButTrigger", "ButHand", "ButRun",
                                           "ButStop", "ButStep", "ButEnter", "ButDelete", "ButSetData",
                                           "SpeedSendData", "SpeedGen", "SpeedSetControl", "SpeedMonitoring",
                                           "SpeedStatus", "Configure", "ButDelay", "ButGoto", "ButIf", "ButDo",
                                           "ButPicture", "SpeedButton1", "Exit1", "Content1", "About1",
                                           "kelvo-lpt"));

TEST(Logo, IsSeventyTwoPixelsSquare)
{
    loadResourcesOnce();
    const QImage logo(QStringLiteral(":/logo.svg"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(72, 72));
    // More than half of the 5184 pixels, that is over 2592.
    EXPECT_GT(opaquePixels(logo), 72 * 72 / 2);
}

TEST(HelpFile, IsACompiledHelpFileBesideTheExecutable)
{
    QFile help(QCoreApplication::applicationDirPath() + QStringLiteral("/help.chm"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << qPrintable(help.fileName());
    // Compiled HTML Help files start with these four bytes; nothing after them is checked here.
    EXPECT_EQ(help.read(4), QByteArray("ITSF"));
}

} // namespace
