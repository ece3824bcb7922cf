// What the driver library tells of its port during a session shows in the port panel, each notice once.
#include "tests/app/windowfixture.h"
#include "app/portstatus.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// Checks that a notice from the driver library reaches the port panel, the label at index 4 of the
// status bar, and appears there once. The window asks for notices at the interval kNoticeEveryMs,
// so the tests advance the clock by that much before they look. One test puts the notices into the
// recording library; the other provokes one in the real library by cutting its state file.
QLabel* portPanel(TMainForm& window)
{
    return window.StatusBar1[4];
}

// Tells a notice shown once from one added again at a later poll, which a plain contains could
// not.
qsizetype occurrences(const QString& text, const QString& part)
{
    return text.count(part);
}

} // namespace

TEST_F(WindowTest, ADriverNoticeShowsInThePortPanelOnceAndStays)
{
    const QString quiet = portPanel(*form)->text();
    // A poll that finds nothing new must leave the panel as it was.
    clock.advance(PortStatus::kNoticeEveryMs);
    EXPECT_EQ(portPanel(*form)->text(), quiet);

    library->told = "/tmp/x/sim-port was cut short or overwritten while in use\n";
    clock.advance(PortStatus::kNoticeEveryMs);
    EXPECT_EQ(portPanel(*form)->text(), QStringLiteral("Порт: симуляция — предупреждение драйвера"));
    EXPECT_TRUE(portPanel(*form)->toolTip().startsWith(
        QStringLiteral("Драйвер сообщил:\n/tmp/x/sim-port was cut short or overwritten while in use\n"
                       "Симулированный порт")))
        << portPanel(*form)->toolTip().toStdString();

    library->told = "/tmp/x/sim-port no longer names the state file in use\n";
    // Ten polls rather than one, so that a notice added again at each poll would show up in the
    // counts below.
    clock.advance(10 * PortStatus::kNoticeEveryMs);
    const QString toolTip = portPanel(*form)->toolTip();
    EXPECT_EQ(occurrences(toolTip, QStringLiteral("was cut short")), 1) << toolTip.toStdString();
    EXPECT_EQ(occurrences(toolTip, QStringLiteral("no longer names")), 1) << toolTip.toStdString();
    // The earlier notice stays, and the later one is placed after it.
    EXPECT_LT(toolTip.indexOf(QStringLiteral("was cut short")), toolTip.indexOf(QStringLiteral("no longer names")));
}

// The real library on a simulated port of the test's own: the state file cut short under the running window.
TEST_F(WindowTest, CuttingTheStateFileUnderTheWindowIsToldOnceOnStandardErrorAndInThePanel)
{
    const QString stateFile = controlFolder.filePath(QStringLiteral("sim-port"));
    remakeOnTheRealLibrary(stateFile);
    ASSERT_TRUE(form->driverLoaded());
    clock.advance(PortStatus::kNoticeEveryMs);
    // Makes sure the panel starts without a warning, so that the one seen later comes from the
    // cut.
    ASSERT_EQ(portPanel(*form)->text(), QStringLiteral("Порт: симуляция"));

    // Shortens the file to 16 bytes behind the library's back; truncate returns 0 on success.
    ASSERT_EQ(truncate(QFile::encodeName(stateFile).constData(), 16), 0);
    testing::internal::CaptureStderr();
    // Two clicks use the port twice after the cut, yet the tooltip may hold the notice only once.
    click("ButSetData");
    click("ButSetData");
    const std::string told = testing::internal::GetCapturedStderr();
    clock.advance(4 * PortStatus::kNoticeEveryMs);

    const QString cut = stateFile + QStringLiteral(" was cut short or overwritten while in use");
    EXPECT_NE(told.find("simulated port: " + cut.toStdString()), std::string::npos) << told;
    EXPECT_EQ(portPanel(*form)->text(), QStringLiteral("Порт: симуляция — предупреждение драйвера"));
    EXPECT_EQ(occurrences(portPanel(*form)->toolTip(), cut), 1) << portPanel(*form)->toolTip().toStdString();
    // More than the 16 bytes left by the cut shows that the library restored the file while it
    // went on working.
    EXPECT_GT(QFileInfo(stateFile).size(), 16); // written back whole
}
