// Remote programs beside a running script: writes refused, reads and subscriptions going on.
#include "replies.h"
#include "serverfixture.h"

#include "port/registers.h"
#include "tests/support/files.h"


#include <gtest/gtest.h>

namespace {

class WhileRunning : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.load({{"SET_DATA", "1"}, {"WAIT", "100"}, {"SET_DATA", "2"}, {"WAIT", "100"}, {"STOP", " "}});
        s.pressRun();
        s.clock.advance(10);
    }
    ServerFixture s;
};

TEST_F(WhileRunning, EveryWriteIsBusyAndNothingReachesThePort)
{
    auto client = s.connect();
    const size_t before = s.port.trace.size();
    for (const char* write : {R"({"cmd":"set_data","value":9})", R"({"cmd":"set_control","value":1})",
                              R"({"cmd":"send_data","value":9})", R"({"cmd":"pulse","value":9,"ms":5})",
                              R"({"cmd":"generator","action":"start"})",
                              R"({"cmd":"monitor","action":"start","mask":1,"period_ms":5})", R"({"cmd":"run"})",
                              R"({"cmd":"step"})"}) {
        EXPECT_TRUE(hasFields(s.ask(*client, write), json(R"({"ok":false,"error":"busy"})"))) << write;
    }
    EXPECT_EQ(s.port.trace.size(), before);
}

TEST_F(WhileRunning, TwoClientsReadAndWatchTheScriptThenWriteOnceItIsStopped)
{
    auto watcher = s.connect();
    auto reader = s.connect();
    s.ask(*watcher, R"({"cmd":"subscribe","lines":["D0","D1"]})");
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"get_status"})"), json(R"({"ok":true,"status":31})")));
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"state"})"), json(R"({"ok":true,"running":true,"rows":5})")));
    s.clock.advance(100); // the script's second SET_DATA
    EXPECT_TRUE(hasFields(watcher->next(), json(R"({"event":"line","name":"D0","level":0})")));
    EXPECT_TRUE(hasFields(watcher->next(), json(R"({"event":"line","name":"D1","level":1})")));
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"stop"})"), json(R"({"ok":true,"running":false})")));
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"set_data","value":0})"), json(R"({"ok":true})")));
    EXPECT_TRUE(hasFields(watcher->next(), json(R"({"event":"line","name":"D1","level":0})")));
}

TEST(Run, AFileIsOpenedAndRunAndRefusedWhenItIsNoScript)
{
    ServerFixture s;
    const QString script = s.folder.filePath(QStringLiteral("blink.par"));
    put(script, "[1]\nCommand=SET_DATA\nPar1=85\n[2]\nCommand=WAIT\nPar1=20\n[3]\nCommand=STOP\n");
    const QString notScript = s.folder.filePath(QStringLiteral("empty.par"));
    put(notScript, {});

    auto client = s.connect();
    EXPECT_TRUE(hasFields(s.ask(*client, QStringLiteral(R"({"cmd":"run","file":"%1"})").arg(notScript).toUtf8()),
                          json(R"({"ok":false,"error":"file_failed"})")));
    EXPECT_TRUE(hasFields(s.ask(*client, QStringLiteral(R"({"cmd":"run","file":"%1"})").arg(script).toUtf8()),
                          json(R"({"ok":true,"running":true,"rows":3})")));
    s.clock.advance(100);
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"state"})"), json(R"({"running":false})")));
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{1, true, DataPort, 85}}));
}

} // namespace
