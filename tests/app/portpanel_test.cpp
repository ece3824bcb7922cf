// The port in sight: the status panel after the fourth names the port, its tooltip the whole description and
// where other programs reach it.
#include "tests/app/windowfixture.h"
#include "tests/control/serverfixture.h"

#include <QStatusBar>

class PortPanelTest : public WindowTest {
protected:
    void remake()
    {
        form.reset();
        form = makeWindow(noProcesses);
        form->show();
    }
    QLabel* panel() { return form->StatusBar1[4]; }
};

TEST_F(PortPanelTest, TheSimulatedPortWithItsStateFileAndTheSocket)
{
    const QString stateFile = controlFolder.filePath(QStringLiteral("sim-port"));
    qputenv("KELVO_LPT_SIM_FILE", QFile::encodeName(stateFile));
    remake();
    qunsetenv("KELVO_LPT_SIM_FILE");
    EXPECT_EQ(panel()->objectName(), QStringLiteral("StatusPanel4"));
    EXPECT_EQ(panel()->text(), QStringLiteral("Порт: симуляция"));
    EXPECT_TRUE(panel()->toolTip().contains(stateFile)) << panel()->toolTip().toStdString();
    EXPECT_TRUE(panel()->toolTip().endsWith(QStringLiteral("\nСокет управления: %1").arg(controlPath())));
}

TEST_F(PortPanelTest, ARealPortByNameAndBaseAddressAndTheHelloSaysTheSame)
{
    describePort = [] {
        return PortDescription{QStringLiteral("parport0 (0x378)"),
                               QStringLiteral("Реальный порт parport0 через libieee1284, базовый адрес 0x378"),
                               QStringLiteral("hardware parport0")};
    };
    remake();
    EXPECT_EQ(panel()->text(), QStringLiteral("Порт: parport0 (0x378)"));
    EXPECT_TRUE(panel()->toolTip().startsWith(QStringLiteral("Реальный порт parport0 через libieee1284")));
    TestClient client(controlPath());
    client.send(R"({"cmd":"hello"})");
    EXPECT_EQ(client.reply().value(QStringLiteral("port")).toString(), QStringLiteral("hardware parport0"));
}

TEST_F(PortPanelTest, TheTooltipSaysWhenTheSocketIsOff)
{
    qputenv("KELVO_LPT_CONTROL", "off");
    remake();
    EXPECT_TRUE(panel()->toolTip().endsWith(QStringLiteral("\nСокет управления выключен")));
}

// The whole text shows, and the panel stays inside the bar on the designed window.
TEST_F(PortPanelTest, ItsTextShowsWholeInsideTheBar)
{
    describePort = [] {
        return PortDescription{QStringLiteral("parport0 (0x378)"), QStringLiteral("Реальный порт"), QStringLiteral("hardware")};
    };
    remake();
    EXPECT_GE(panel()->contentsRect().width(), panel()->fontMetrics().horizontalAdvance(panel()->text()));
    EXPECT_TRUE(form->statusBar()->rect().contains(panel()->geometry()));
    EXPECT_GE(panel()->geometry().left(), form->StatusBar1[3]->geometry().right());
}

// The activity panel is as wide as what runs: whole when both run, and the file panel keeps the rest.
TEST_F(PortPanelTest, TheActivityPanelMakesRoomOnlyForWhatRuns)
{
    remake();
    const int fileWidth = form->StatusBar1[2]->width();
    click("SpeedGen");
    click("SpeedMonitoring");
    QApplication::processEvents();
    QLabel* activity = form->StatusBar1[3];
    EXPECT_EQ(activity->text(), QStringLiteral("Генератор, Мониторинг"));
    EXPECT_GE(activity->contentsRect().width(), activity->fontMetrics().horizontalAdvance(activity->text()));
    EXPECT_TRUE(form->statusBar()->rect().contains(panel()->geometry()));
    EXPECT_LT(form->StatusBar1[2]->width(), fileWidth);
    click("ButTrigger");
    QApplication::processEvents();
    EXPECT_EQ(form->StatusBar1[2]->width(), fileWidth);
}
