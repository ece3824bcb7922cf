// Other programs drive the window through its control socket, and the window shows it as it shows a click.
#include "tests/app/windowfixture.h"
#include "tests/control/serverfixture.h"

#include "port/registers.h"
#include "tests/support/files.h"

#include <QFile>
#include <QJsonDocument>

namespace {

// Columns a command does not use hold a single space, not an empty string, as in the rows the
// window itself writes to a file.
ScriptRow row(const char* command, const char* par1 = " ")
{
    return {QString::fromUtf8(command), QString::fromUtf8(par1), QStringLiteral(" "), QStringLiteral(" "),
            QStringLiteral(" "), QStringLiteral(" ")};
}

} // namespace

class ControlledWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The client can connect only once WindowTest::SetUp() has made the window, which opens
        // the socket. A failed connection ends SetUp, and GoogleTest then skips the test body. The
        // trace is cleared last, so that a test can compare the whole list of writes without those
        // of start-up.
        client = std::make_unique<TestClient>(controlPath());
        ASSERT_TRUE(client->connected());
        port->trace.clear();
    }
    // Sends one request and takes one reply. The reply is taken even where a test ignores the
    // result; otherwise the next ask() would read the answer to an earlier request.
    QJsonObject ask(const char* line)
    {
        client->send(QByteArray(line));
        return client->reply();
    }
    // Goes to programming mode before filling the table and leaves the last row selected, so a
    // test that steps from another row must select it first. The trace is emptied at the end, so
    // that nothing the mode change did to the port counts as a write of the request under test.
    void load(std::vector<ScriptRow> rows)
    {
        click("ButTrigger");
        form->GroupBox1->setRows(std::move(rows));
        form->GroupBox1->selectLastRow();
        port->trace.clear();
    }
    // The run and stop buttons and the run panel, as the user sees them.
    std::tuple<bool, bool, QString> runButtons()
    {
        return {form->ButRun->isChecked(), form->ButStop->isChecked(), statusText(1)};
    }

    std::unique_ptr<TestClient> client;
};

TEST_F(ControlledWindow, ServesAtThePathTheVariableNames)
{
    EXPECT_EQ(form->controlPath(), controlPath());
    const QJsonObject hello = ask(R"({"cmd":"hello","id":7})");
    EXPECT_EQ(hello.value(QStringLiteral("protocol")).toInt(), 1);
    EXPECT_EQ(hello.value(QStringLiteral("id")).toInt(), 7);
}

TEST_F(ControlledWindow, ARequestsWritesShowOnTheLamps)
{
    EXPECT_TRUE(ask(R"({"cmd":"set_data","value":129})").value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(port->writes(), (std::vector<PortAccess>{{50, true, DataPort, 0x81}}));
    // 129 is 0x81, binary 10000001: bits 0 and 7 light the first and the eighth lamp, and bit 1
    // leaves the second dark.
    EXPECT_TRUE(lit(control<PaintBox>("PaintBox1"), RedLit));
    EXPECT_FALSE(lit(control<PaintBox>("PaintBox2"), RedLit));
    EXPECT_TRUE(lit(control<PaintBox>("PaintBox8"), RedLit));
    EXPECT_EQ(form->state.dataValue, 0x81);
}

TEST_F(ControlledWindow, WritesWorkInProgrammingModeWithNoRunAndInsertNoRow)
{
    load({row("STOP")});
    EXPECT_TRUE(ask(R"({"cmd":"set_data","value":3})").value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(port->writes(), (std::vector<PortAccess>{{50, true, DataPort, 0x03}}));
    // Still the one STOP row that was loaded: the request reached the port without being added to
    // the script as a step.
    EXPECT_EQ(form->GroupBox1->table().rowCount(), 1);
}

// The same run, started by a click and over the socket, leaves the same buttons pressed.
TEST_F(ControlledWindow, ARunStartedOverTheSocketSetsRunAndStopAsAClickDoes)
{
    // The test never advances the clock, so the run stays in its WAIT and the buttons can be
    // compared in the middle of it.
    load({row("WAIT", "1000"), row("STOP")});
    click("ButRun");
    const auto clicked = runButtons();
    // The clicked run is stopped first, so that the run over the socket starts from the same
    // stopped window.
    click("ButStop");
    const auto clickStopped = runButtons();

    const QJsonObject started = ask(R"({"cmd":"run"})");
    EXPECT_TRUE(started.value(QStringLiteral("running")).toBool());
    EXPECT_EQ(runButtons(), clicked);
    EXPECT_EQ(std::get<2>(clicked), QStringLiteral("Статус: Выполнение"));
    EXPECT_EQ(ask(R"({"cmd":"set_data","value":1})").value(QStringLiteral("error")).toString(), QStringLiteral("busy"));
    // WAIT itself writes nothing to the port, so an empty trace shows that the refused set_data
    // did not get through.
    EXPECT_TRUE(port->writes().empty());

    EXPECT_FALSE(ask(R"({"cmd":"stop"})").value(QStringLiteral("running")).toBool());
    EXPECT_EQ(runButtons(), clickStopped);
}

TEST_F(ControlledWindow, RunInManualModeGoesToProgrammingModeFirst)
{
    // The rows are set directly and not through load(), which would click ButTrigger. The window
    // is still in manual mode when the request comes, so the change of mode is the work of the
    // request.
    form->GroupBox1->setRows({row("WAIT", "1000"), row("STOP")});
    const QJsonObject started = ask(R"({"cmd":"run"})");
    EXPECT_EQ(started.value(QStringLiteral("mode")).toString(), QStringLiteral("programming"));
    EXPECT_TRUE(form->ButRun->isChecked());
    EXPECT_EQ(statusText(0), QStringLiteral("Режим: Программирование"));
}

TEST_F(ControlledWindow, RunAFileOpensItAsOpenDoesAndRunsIt)
{
    const QString path = controlFolder.filePath(QStringLiteral("wait.par"));
    put(path, "[1]\r\nCommand=WAIT\r\nPar1=1000\r\n[2]\r\nCommand=STOP\r\n");

    // The request is built as a JSON object because the path is known only at run time and has to
    // be quoted and escaped properly.
    const QJsonObject started =
        ask(QJsonDocument(QJsonObject{{"cmd", "run"}, {"file", path}}).toJson(QJsonDocument::Compact).constData());
    EXPECT_TRUE(started.value(QStringLiteral("running")).toBool());
    EXPECT_EQ(started.value(QStringLiteral("rows")).toInt(), 2);
    EXPECT_EQ(statusText(2), path);
    EXPECT_TRUE(form->ButRun->isChecked());
}

// The window never asks a question for a client: what would need one is refused, and nothing changes.
TEST_F(ControlledWindow, RunAFileIsRefusedOverUnsavedWorkAndForAFileThatIsNoScript)
{
    const QString missing = controlFolder.filePath(QStringLiteral("missing.par"));
    const QByteArray request =
        QJsonDocument(QJsonObject{{"cmd", "run"}, {"file", missing}}).toJson(QJsonDocument::Compact);
    // With nothing unsaved in the table, the refusal comes from the missing file alone.
    EXPECT_EQ(ask(request.constData()).value(QStringLiteral("error")).toString(), QStringLiteral("file_failed"));

    load({row("STOP")});
    form->GroupBox1->ButDelayClick(); // an edit: the script now has unsaved work
    const int rows = form->GroupBox1->table().rowCount();
    const QJsonObject refused = ask(request.constData());
    EXPECT_EQ(refused.value(QStringLiteral("error")).toString(), QStringLiteral("file_failed"));
    // The same request for the same missing file now gets a message about unsaved work. The error
    // code is file_failed in both cases, so only the message tells a client which of the two
    // reasons applies.
    EXPECT_TRUE(refused.value(QStringLiteral("message")).toString().contains(QStringLiteral("unsaved")));
    EXPECT_EQ(form->GroupBox1->table().rowCount(), rows);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(form->ButRun->isChecked());
}

TEST_F(ControlledWindow, TheGeneratorAndTheMonitorFollowTheirButtonsAndTheFourthPanel)
{
    ask(R"({"cmd":"generator","action":"start","value":3,"high_ms":10,"low_ms":10})");
    EXPECT_TRUE(form->SpeedGen->isChecked());
    EXPECT_EQ(statusText(3), QStringLiteral("Генератор"));
    EXPECT_EQ(form->state.genValue, 3);
    ask(R"({"cmd":"monitor","action":"start","mask":1,"period_ms":50})");
    EXPECT_TRUE(form->SpeedMonitoring->isChecked());
    // The panel joins the names of what is running with a comma, the generator first. Stopping
    // both, one after the other, leaves it empty.
    EXPECT_EQ(statusText(3), QStringLiteral("Генератор, Мониторинг"));

    const QJsonObject stopped = ask(R"({"cmd":"generator","action":"stop"})");
    EXPECT_FALSE(stopped.value(QStringLiteral("generator")).toBool());
    EXPECT_FALSE(form->SpeedGen->isChecked());
    ask(R"({"cmd":"monitor","action":"stop"})");
    EXPECT_FALSE(form->SpeedMonitoring->isChecked());
    EXPECT_EQ(statusText(3), QString());
}

TEST_F(ControlledWindow, AStepRunsTheSelectedRowAndIsRefusedWhereTheStepButtonIsOff)
{
    // The window is still in manual mode here, where a step is refused as bad_value.
    EXPECT_EQ(ask(R"({"cmd":"step"})").value(QStringLiteral("error")).toString(), QStringLiteral("bad_value"));
    load({row("SET_DATA", "85"), row("STOP")});
    // load() left STOP selected, so the row to run has to be chosen. The step writes 85, which is
    // 0x55, and moves the selection on to row 1.
    form->GroupBox1->selectRow(0);
    EXPECT_TRUE(ask(R"({"cmd":"step"})").value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(port->writes(), (std::vector<PortAccess>{{50, true, DataPort, 0x55}}));
    EXPECT_EQ(form->GroupBox1->selectedRow(), 1);
}

TEST_F(ControlledWindow, StateNamesTheModeAndTheRows)
{
    QJsonObject state = ask(R"({"cmd":"state"})");
    EXPECT_EQ(state.value(QStringLiteral("mode")).toString(), QStringLiteral("manual"));
    load({row("SET_DATA", "1"), row("STOP")});
    state = ask(R"({"cmd":"state"})");
    EXPECT_EQ(state.value(QStringLiteral("mode")).toString(), QStringLiteral("programming"));
    EXPECT_EQ(state.value(QStringLiteral("rows")).toInt(), 2);
    // The row is -1 while no script runs, although load() has selected row 1: the reply does not
    // report the selection.
    EXPECT_EQ(state.value(QStringLiteral("row")).toInt(), -1);
}

// The socket goes with the window, before the session it serves.
TEST_F(WindowTest, TheSocketGoesWithTheWindow)
{
    // Checked first, so that the missing file below is due to the window's end and not to a socket
    // that was never there.
    EXPECT_TRUE(QFile::exists(controlPath()));
    form.reset();
    EXPECT_FALSE(QFile::exists(controlPath()));
}

TEST_F(WindowTest, OffServesNothing)
{
    // The fixture's window already serves at controlPath(). It has to go before the check that
    // nothing exists there, and its replacement is made with the variable already set to off.
    form.reset();
    qputenv("KELVO_LPT_CONTROL", "off");
    form = makeWindow(noProcesses);
    EXPECT_EQ(form->controlPath(), QString());
    EXPECT_FALSE(QFile::exists(controlPath()));
}
