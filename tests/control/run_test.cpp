// Runs and steps asked for by other programs, and a running script beside them: writes refused, reads and
// subscriptions going on.
#include "replies.h"
#include "serverfixture.h"

#include "port/registers.h"
#include "tests/support/files.h"
#include "tests/support/widgettexts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

// Holds a script in the middle of its run. The clock moves only by advance(), so the script stands
// still while a test exchanges requests, however long the replies take in real time.
class WhileRunning : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.load({{"SET_DATA", "1"}, {"WAIT", "100"}, {"SET_DATA", "2"}, {"WAIT", "100"}, {"STOP", " "}});
        s.pressRun();
        // Ten milliseconds carry the script past its first SET_DATA and leave it inside the first
        // WAIT of 100, with 1 on the data lines. The tests below rely on both.
        s.clock.advance(10);
    }
    ServerFixture s;
};

TEST_F(WhileRunning, EveryWriteIsBusyAndNothingReachesThePort)
{
    auto client = s.connect();
    // The script has already written its first value, so the trace is compared with its size here
    // and not with empty. The clock is not moved in the loop, so the script adds nothing of its
    // own.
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

// The script's change from 1 to 2 is binary 01 to 10: D0 falls and D1 rises, which gives the
// watcher two events, D0 first.
TEST_F(WhileRunning, TwoClientsReadAndWatchTheScriptThenWriteOnceItIsStopped)
{
    auto watcher = s.connect();
    auto reader = s.connect();
    // ask waits for the reply, so the subscription is in place before the clock moves; otherwise
    // the events of the second SET_DATA could be missed.
    s.ask(*watcher, R"({"cmd":"subscribe","lines":["D0","D1"]})");
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"get_status"})"), json(R"({"ok":true,"status":31})")));
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"state"})"), json(R"({"ok":true,"running":true,"rows":5})")));
    s.clock.advance(100); // the script's second SET_DATA
    EXPECT_TRUE(hasFields(watcher->next(), json(R"({"event":"line","name":"D0","level":0})")));
    EXPECT_TRUE(hasFields(watcher->next(), json(R"({"event":"line","name":"D1","level":1})")));
    // Unlike the writes, stop is accepted while the script runs, and from a client that did not
    // start it. Once it is answered, the same client may write.
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"stop"})"), json(R"({"ok":true,"running":false})")));
    EXPECT_TRUE(hasFields(s.ask(*reader, R"({"cmd":"set_data","value":0})"), json(R"({"ok":true})")));
    // Stopping left 2 on the lines, so writing 0 changes D1 alone. D0 was low already and sends no
    // event.
    EXPECT_TRUE(hasFields(watcher->next(), json(R"({"event":"line","name":"D1","level":0})")));
}

// The refused file comes first, so the good one also shows that a failed run leaves the server
// able to start another.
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
    // 100 ms is well past the WAIT of 20, so the script reaches its STOP and ends by itself.
    s.clock.advance(100);
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"state"})"), json(R"({"running":false})")));
    // The first field is the clock's reading at the access. The request was answered at 0 and the
    // write is stamped 1, so the run only begins its rows when the clock moves.
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{1, true, DataPort, 85}}));
}

// Building the request through QJsonObject escapes quotes and backslashes in the path, which
// pasting it into a literal would not do.
QByteArray runRequest(const QString& file)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("run")}, {QStringLiteral("file"), file}})
        .toJson(QJsonDocument::Compact);
}

// No translator is loaded here, so the file layer words its refusals in Russian, as lptrun --serve does.
TEST(Run, AFileThatDoesNotOpenIsRefusedInEnglishWithItsReason)
{
    ServerFixture s;
    const QString folder = s.folder.path();
    put(folder + QStringLiteral("/empty.par"), {});
    // Opening a FIFO for reading blocks until a writer comes, so the file's type has to be checked
    // before such an open or this case would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.par")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("folder.par")));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"gone.par", "there is no such file"},
        {"folder.par", "it is not a regular file"},
        {"fifo.par", "it is not a regular file"},
        {"empty.par", "it holds no section or could not be read whole"},
    };
    auto client = s.connect();
    for (const auto& refused : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(refused.name);
        const QJsonObject reply = s.ask(*client, runRequest(path));
        // The message is compared whole. Both places are filled by one arg call, so a percent
        // sequence inside the path cannot be mistaken for the second place.
        EXPECT_TRUE(hasFields(reply, QJsonObject{{QStringLiteral("ok"), false},
                                                 {QStringLiteral("error"), QStringLiteral("file_failed")},
                                                 {QStringLiteral("message"),
                                                  QStringLiteral("cannot open the script %1: %2")
                                                      .arg(path, QLatin1String(refused.reason))}}));
        EXPECT_TRUE(withCyrillic({reply.value(QStringLiteral("message")).toString()}).isEmpty()) << refused.name;
    }
    EXPECT_TRUE(s.port.trace.empty());
}

// Rows are counted from 1 in the message, so an empty table is asked for row 1 and has 0.
TEST(Step, ARowTheTableDoesNotHaveIsRefusedAndTheServerGoesOn)
{
    ServerFixture s;
    auto client = s.connect();
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"step"})"),
                          json(R"x({"ok":false,"error":"bad_value",
                                     "message":"the table has no row 1 to step (it has 0)"})x")));
    EXPECT_TRUE(s.port.trace.empty());
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"state"})"), json(R"({"ok":true,"rows":0})")));
}

// The request names no row: the place is kept between steps, and loading another table does not
// set it back. After two steps the next is row 3, which a table of one row lacks.
TEST(Step, EachStepRunsTheNextRowUntilTheTableIsCutShorter)
{
    ServerFixture s;
    s.load({{"SET_DATA", "1"}, {"SET_DATA", "2"}, {"SET_DATA", "3"}});
    auto client = s.connect();
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"step"})"), json(R"({"ok":true})")));
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"step"})"), json(R"({"ok":true})")));
    // Both writes are stamped 0, as a step does its row at once without the clock being advanced.
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{0, true, DataPort, 1}, {0, true, DataPort, 2}}));
    s.load({{"SET_DATA", "9"}});
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"step"})"),
                          json(R"x({"ok":false,"error":"bad_value",
                                     "message":"the table has no row 3 to step (it has 1)"})x")));
    // The 9 in the new table's first row was not written: the refused step did not fall back to
    // row 1.
    EXPECT_EQ(s.port.writes().size(), 2u);
}

} // namespace
