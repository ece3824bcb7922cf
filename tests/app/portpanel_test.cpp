// The port in sight: the status panel after the fourth names the port, its tooltip the whole description and
// where other programs reach it.
#include "tests/app/windowfixture.h"
#include "tests/control/serverfixture.h"
#include "tests/support/casenames.h"

#include <QFile>
#include <QStatusBar>

// Checks how the port is named in the status bar, in its tooltip and in the control socket's hello
// reply, and how the panels share the bar's width. The tests set the library's description or the
// environment first and call remake afterwards, because the window takes these in while it is
// built. remake also shows the window, so that the geometry read later is that of a real layout.
class PortPanelTest : public WindowTest {
protected:
    void remake()
    {
        // The old window goes first, so that two windows never exist side by side on the same
        // control path.
        form.reset();
        form = makeWindow(noProcesses);
        form->show();
    }
    QLabel* panel() { return form->StatusBar1[4]; }
};

struct DescribedPort {
    const char* name;
    const char* library; // what LibraryDescription says
    const char* panel;
    // Only the start is given here; the end of the tooltip names the control socket and is checked
    // separately.
    const char* toolTipStart;
    // The port as other programs read it from the hello reply, in fixed English words whatever the
    // panel says.
    const char* hello;
};

void PrintTo(const DescribedPort& c, std::ostream* out)
{
    *out << c.name;
}

class PortPanelKinds : public PortPanelTest, public ::testing::WithParamInterface<DescribedPort> {};

TEST_P(PortPanelKinds, TheLibrarysDescriptionInTheWindowsWordsAndTheHelloSaysTheSame)
{
    describedPort = GetParam().library;
    remake();
    EXPECT_EQ(panel()->objectName(), QStringLiteral("StatusPanel4"));
    EXPECT_EQ(panel()->text(), QString::fromUtf8(GetParam().panel));
    EXPECT_TRUE(panel()->toolTip().startsWith(QString::fromUtf8(GetParam().toolTipStart))) << panel()->toolTip().toStdString();
    EXPECT_TRUE(panel()->toolTip().endsWith(QStringLiteral("\nСокет управления: %1").arg(controlPath())));
    // Connects to the very path the tooltip names, so the tooltip is shown to lead to a working
    // socket.
    TestClient client(controlPath());
    client.send(R"({"cmd":"hello"})");
    EXPECT_EQ(client.reply().value(QStringLiteral("port")).toString(), QString::fromUtf8(GetParam().hello));
}

// For example, name=parport0 with base=0x378 gives "parport0 (0x378)" in the panel and "hardware
// parport0" in the reply. An FTDI board with an empty device is named without one, and an empty
// description gives the unknown port instead of an empty panel.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PortPanelKinds,
    ::testing::Values(
        DescribedPort{"Simulated", "kind=sim\nfile=/tmp/x/sim-port", "Порт: симуляция",
                      "Симулированный порт (KELVO_LPT_PORT=sim), файл состояния: /tmp/x/sim-port; его показывает и меняет lptsim",
                      "simulated"},
        DescribedPort{"RealPort", "kind=hw\nname=parport0\nbase=0x378", "Порт: parport0 (0x378)",
                      "Реальный порт parport0 через libieee1284, базовый адрес 0x378", "hardware parport0"},
        DescribedPort{"FtdiBoard", "kind=ftdi\ndevice=i:0x0403:0x6010\nchip=FT2232H", "Порт: FTDI i:0x0403:0x6010",
                      "Плата FTDI через libftdi1: i:0x0403:0x6010", "ftdi i:0x0403:0x6010"},
        DescribedPort{"FirstFtdiBoard", "kind=ftdi\ndevice=\nchip=FT232R", "Порт: FTDI",
                      "Плата FTDI через libftdi1: первая найденная", "ftdi"},
        DescribedPort{"Undescribed", "", "Порт: неизвестен", "Библиотека драйвера не называет свой порт", "unknown"}),
    PrintedName());

// The real driver library, loaded by name as the program does, names its own state file.
TEST_F(PortPanelTest, TheRealLibraryNamesTheSimulatedPortAndItsStateFile)
{
    // A path in the test's own folder, so finding it in the tooltip shows that the name came from
    // the library and is not a fixed default.
    const QString stateFile = controlFolder.filePath(QStringLiteral("sim-port"));
    remakeOnTheRealLibrary(stateFile);
    ASSERT_TRUE(form->driverLoaded());
    EXPECT_EQ(panel()->text(), QStringLiteral("Порт: симуляция"));
    EXPECT_TRUE(panel()->toolTip().contains(QStringLiteral("файл состояния: ") + stateFile)) << panel()->toolTip().toStdString();
}

TEST_F(PortPanelTest, TheTooltipSaysWhenTheSocketIsOff)
{
    // Set before remake, since whether to open the socket is decided while the window is built.
    qputenv("KELVO_LPT_CONTROL", "off");
    remake();
    EXPECT_TRUE(panel()->toolTip().endsWith(QStringLiteral("\nСокет управления выключен")));
}

// The whole text shows, and the panel stays inside the bar on the designed window.
TEST_F(PortPanelTest, ItsTextShowsWholeInsideTheBar)
{
    // A real port with its address makes a longer text than the simulated one, so it is the harder
    // case for the width.
    describedPort = "kind=hw\nname=parport0\nbase=0x378";
    remake();
    // contentsRect leaves out the frame and margins, so this compares the room for the text with
    // the width the font needs.
    EXPECT_GE(panel()->contentsRect().width(), panel()->fontMetrics().horizontalAdvance(panel()->text()));
    EXPECT_TRUE(form->statusBar()->rect().contains(panel()->geometry()));
    // The panel must also not overlap its left neighbour, the activity panel.
    EXPECT_GE(panel()->geometry().left(), form->StatusBar1[3]->geometry().right());
}

// The activity panel is as wide as what runs: whole when both run, and the file panel keeps the rest.
TEST_F(PortPanelTest, TheActivityPanelMakesRoomOnlyForWhatRuns)
{
    remake();
    // The file panel's width while nothing runs, to which it must return at the end.
    const int fileWidth = form->StatusBar1[2]->width();
    click("SpeedGen");
    click("SpeedMonitoring");
    // The new text changes the activity panel's size hint, and the bar is laid out again only when
    // events are processed.
    QApplication::processEvents();
    QLabel* activity = form->StatusBar1[3];
    EXPECT_EQ(activity->text(), QStringLiteral("Генератор, Мониторинг"));
    EXPECT_GE(activity->contentsRect().width(), activity->fontMetrics().horizontalAdvance(activity->text()));
    EXPECT_TRUE(form->statusBar()->rect().contains(panel()->geometry()));
    // The room for the activity text is taken from the file panel.
    EXPECT_LT(form->StatusBar1[2]->width(), fileWidth);
    // Entering programming mode stops both the generator and the monitor, which empties the
    // activity panel and frees its room.
    click("ButTrigger");
    QApplication::processEvents();
    EXPECT_EQ(form->StatusBar1[2]->width(), fileWidth);
}
