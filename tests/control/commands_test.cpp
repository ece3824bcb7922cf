// Each request's reply and the port accesses it made, as a program driving the port sees them.
#include "replies.h"
#include "serverfixture.h"
#include "tests/support/casenames.h"

#include "port/registers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Sends JSON requests from a client to a server that works on a virtual clock and a recording
// port, then checks the replies and the timed port accesses. Requests answered at once go through
// ask. Pulses and waits are sent without waiting for the reply, and pumpUntil holds the test until
// the port shows that the request has begun; the clock moves after that, so the times come out
// exact. The table covers single requests, and the tests after it cover pulses, waits, events and
// port failures.
struct CommandCase {
    const char* name;
    const char* request;
    const char* reply;
    // Each access is its time in ms, true for a write, the register and the raw value: {57, true,
    // ControlPort, 0x00} is a write at 57 ms. An empty list means that the request must leave the
    // port alone.
    std::vector<PortAccess> trace;
};

void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, ReplyAndPortTrace)
{
    ServerFixture s;
    s.clock.advance(7); // so that t_ns is the access's own time, not a zero
    auto client = s.connect();
    const QJsonObject reply = s.ask(*client, GetParam().request);
    // Just the fields named in the case are compared, so a reply may carry more; the trace below
    // must match in full.
    EXPECT_TRUE(hasFields(reply, json(GetParam().reply)));
    // send_data raises the strobe at 7 ms and drops it at 57 although the test advanced the clock
    // by 7 alone: the 50 ms between pass on the virtual clock within the request.
    EXPECT_EQ(s.port.trace, GetParam().trace);
}

// The port reads 0x78 (every input high, as an unconnected port reads): status image 0x1F.
INSTANTIATE_TEST_SUITE_P(
    Control, Commands,
    ::testing::Values(
        CommandCase{"hello", R"({"cmd":"hello","id":1})", R"({"ok":true,"id":1,"protocol":1,"port":"virtual"})", {}},
        CommandCase{"set_data", R"({"cmd":"set_data","value":85})", R"({"ok":true,"t_ns":7000000})",
                    {{7, true, DataPort, 0x55}}},
        CommandCase{"set_control", R"({"cmd":"set_control","value":5,"id":"a"})",
                    R"({"ok":true,"id":"a","t_ns":7000000})", {{7, true, ControlPort, 0x05}}},
        CommandCase{"send_data_strobes", R"({"cmd":"send_data","value":170})", R"({"ok":true,"t_ns":7000000})",
                    {{7, true, DataPort, 0xAA}, {7, true, ControlPort, 0x01}, {57, true, ControlPort, 0x00}}},
        CommandCase{"get_status", R"({"cmd":"get_status"})",
                    R"({"ok":true,"status":31,"t_ns":7000000,
                        "lines":{"nERROR":1,"SLCT":1,"PE":1,"nACK":1,"BUSY":1}})",
                    {{7, false, StatusPort, 0x78}}},
        CommandCase{"read_all_three", R"({"cmd":"read"})", R"({"ok":true,"data":0,"status":120,"control":0})",
                    {{7, false, DataPort, 0x00}, {7, false, StatusPort, 0x78}, {7, false, ControlPort, 0x00}}},
        CommandCase{"state_idle", R"({"cmd":"state"})",
                    R"({"ok":true,"running":false,"row":-1,"rows":0,"generator":false,"monitor":false})", {}},
        CommandCase{"monitor_start", R"({"cmd":"monitor","action":"start","mask":1,"period_ms":20})",
                    R"({"ok":true,"monitor":true})", {}},
        CommandCase{"generator_start", R"({"cmd":"generator","action":"start","value":3,"high_ms":10,"low_ms":5})",
                    R"({"ok":true,"generator":true})",
                    {{7, true, DataPort, 0x03}, {7, true, ControlPort, 0x01}, {57, true, ControlPort, 0x00}}},
        CommandCase{"generator_stop_idle", R"({"cmd":"generator","action":"stop"})", R"({"ok":true,"generator":false})",
                    {}},
        // Registers nothing has shown yet are read back, so the reply can give the levels.
        CommandCase{"subscribe_some", R"({"cmd":"subscribe","lines":["BUSY","D0"]})",
                    R"({"ok":true,"lines":["D0","BUSY"],"levels":{"D0":0,"BUSY":1}})",
                    {{7, false, DataPort, 0x00}, {7, false, ControlPort, 0x00}, {7, false, StatusPort, 0x78}}},
        CommandCase{"run_missing_file", R"({"cmd":"run","file":"/nonexistent/x.par"})",
                    R"({"ok":false,"error":"file_failed"})", {}},
        CommandCase{"run_empty_table_ends", R"({"cmd":"run"})", R"({"ok":true,"running":false})", {}}),
    PrintedName());

TEST(Lamps, RemoteWritesAndReadsAreDrawnAsAClickDrawsThem)
{
    ServerFixture s;
    auto client = s.connect();
    s.ask(*client, R"({"cmd":"set_data","value":85})");
    s.ask(*client, R"({"cmd":"set_control","value":2})");
    s.ask(*client, R"({"cmd":"get_status"})");
    // The status lamps get the image 0x1F, not the raw 0x78 read from the port.
    EXPECT_EQ(s.lamps.drawings, (std::vector<LampDrawing>{{Lamps::Data, 85, 0, 1}, {Lamps::Control, 2, 0, 2},
                                                           {Lamps::Status, 0x1F, 0, 3}}));
}

TEST(Pulse, WidthIsExactOnTheVirtualClockAndTheReplyComesAtItsEnd)
{
    ServerFixture s;
    auto client = s.connect();
    // Gives the register a value other than zero, so that going back to it can be told from
    // clearing it.
    s.ask(*client, R"({"cmd":"set_data","value":16})");
    client->send(R"({"cmd":"pulse","register":"data","value":1,"ms":25,"id":9})");
    // Two accesses are the set_data write and the start of the pulse. Moving the clock sooner
    // would start the pulse late and shift its end.
    ASSERT_TRUE(pumpUntil([&] { return s.port.trace.size() == 2; }));
    // 24 ms and then 1 more test both sides of the 25 ms edge; the end is reported as 25000000 ns.
    s.clock.advance(24);
    EXPECT_TRUE(client->received().empty());
    s.clock.advance(1);
    EXPECT_TRUE(hasFields(client->reply(), json(R"({"ok":true,"id":9,"t_ns":0,"end_t_ns":25000000})")));
    // "then" left out: the register goes back to what it held.
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{0, true, DataPort, 16}, {0, true, DataPort, 1},
                                                         {25, true, DataPort, 16}}));
}

TEST(Pulse, WithoutThenItGoesBackToWhatTheRegisterHeldWhoeverWroteIt)
{
    ServerFixture s;
    s.port.Out32(DataPort, 0x21); // before the program: nothing has shown it, so it is read back
    auto client = s.connect();
    client->send(R"({"cmd":"pulse","value":1,"ms":2})");
    // The direct write above counts as the first, the start of the pulse as the second.
    ASSERT_TRUE(pumpUntil([&] { return s.port.writes().size() == 2; }));
    s.clock.advance(2);
    // Takes the first pulse's reply off the connection, so that the later call gets the second
    // one's.
    client->reply();
    s.load({{"SET_DATA", "66"}, {"STOP", " "}});
    // Run is pressed at 2 ms and the row writes 66 at 3 ms. The clock then reaches 7, where the
    // second pulse starts, and it must go back to the script's 66, not to 0x21.
    s.pressRun();
    s.clock.advance(5);
    client->send(R"({"cmd":"pulse","value":3,"ms":2})");
    ASSERT_TRUE(pumpUntil([&] { return s.port.writes().size() == 5; }));
    s.clock.advance(2);
    client->reply();
    // Access 0 is the direct write; access 1 is the read that finds the value to go back to.
    EXPECT_EQ(s.port.trace[1], (PortAccess{0, false, DataPort, 0x21}));
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{0, true, DataPort, 0x21}, {0, true, DataPort, 1},
                                                         {2, true, DataPort, 0x21}, {3, true, DataPort, 66},
                                                         {7, true, DataPort, 3}, {9, true, DataPort, 66}}));
}

TEST(Pulse, OnePerRegisterAtATimeAndBothRegistersAtOnce)
{
    ServerFixture s;
    auto client = s.connect();
    client->send(R"({"cmd":"pulse","register":"control","value":8,"then":2,"ms":10,"id":1})");
    client->send(R"({"cmd":"pulse","register":"data","value":255,"ms":4,"id":2})");
    // The refusal comes at once, ahead of the replies of both running pulses. As it answers the
    // third request, it also shows that the first two have been taken up, so no pumpUntil is
    // needed here.
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"pulse","register":"control","value":1,"ms":1,"id":3})"),
                          json(R"({"ok":false,"error":"busy","id":3})")));
    // One step passes both ends, at 4 and at 10 ms, so the replies come in the order of ending: id
    // 2 before id 1.
    s.clock.advance(10);
    EXPECT_TRUE(hasFields(client->reply(), json(R"({"ok":true,"id":2,"end_t_ns":4000000})")));
    EXPECT_TRUE(hasFields(client->reply(), json(R"({"ok":true,"id":1,"end_t_ns":10000000})")));
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{0, true, ControlPort, 8}, {0, true, DataPort, 255},
                                                         {4, true, DataPort, 0}, {10, true, ControlPort, 2}}));
}

TEST(Pulse, AClientThatGoesStillGetsItsPulseEnded)
{
    ServerFixture s;
    auto client = s.connect();
    client->send(R"({"cmd":"pulse","value":7,"ms":100})");
    // The client may go just after its pulse has begun, or the request itself could be lost.
    ASSERT_TRUE(pumpUntil([&] { return s.port.writes().size() == 1; }));
    client.reset();
    // The server must have noticed the loss before the clock moves, or the pulse would end with
    // its client still connected.
    ASSERT_TRUE(pumpUntil([&] { return s.server->clientCount() == 0; }));
    s.clock.advance(100);
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{0, true, DataPort, 7}, {100, true, DataPort, 0}}));
}

TEST(Pulse, AServerThatGoesEndsItsPulsesAtOnce)
{
    ServerFixture s;
    auto client = s.connect();
    client->send(R"({"cmd":"pulse","value":7,"ms":100})");
    ASSERT_TRUE(pumpUntil([&] { return s.port.writes().size() == 1; }));
    s.clock.advance(30);
    // Destroying the server writes the end value at 30 ms instead of 100. The port belongs to the
    // fixture and outlives the server, so its trace can still be read.
    s.server.reset();
    EXPECT_EQ(s.port.writes(), (std::vector<PortAccess>{{0, true, DataPort, 7}, {30, true, DataPort, 0}}));
}

TEST(WaitStatus, AnswersAtTheFirstPollThatMatches)
{
    ServerFixture s;
    auto client = s.connect();
    client->send(R"({"cmd":"wait_status","mask":16,"value":0,"timeout_ms":1000,"id":4})");
    // The first poll comes at 0 ms and does not match: the image is 0x1F, and 0x1F & 16 is 16, not
    // 0.
    ASSERT_TRUE(pumpUntil([&] { return s.port.trace.size() == 1; }));
    s.clock.advance(12);
    EXPECT_TRUE(client->received().empty());
    // Inverting bit 7 gives 0x78, and shifted right by three that is 0x0F, so bit 4 is now 0. The
    // poll at 12 ms has passed, so the one at 13 finds it, and the reply says 13000000 ns although
    // the clock goes on to 15.
    s.port.rawStatus = 0xF8; // BUSY's register bit set: the line is low
    s.clock.advance(3);
    EXPECT_TRUE(hasFields(client->reply(), json(R"({"ok":true,"id":4,"status":15,"t_ns":13000000})")));
    s.clock.advance(10);
    EXPECT_EQ(s.port.trace.size(), 14u); // one read now and one each ms up to 13; none after
}

TEST(WaitStatus, TimesOutWithoutHoldingUpOtherClients)
{
    ServerFixture s;
    auto waiter = s.connect();
    auto other = s.connect();
    // The status stays at 0x1F, so bit 0 does not become 0 and the wait has to run out.
    waiter->send(R"({"cmd":"wait_status","mask":1,"value":0,"timeout_ms":50})");
    EXPECT_TRUE(hasFields(s.ask(*other, R"({"cmd":"set_data","value":1})"), json(R"({"ok":true})")));
    // Silent at 49 ms, answered at 50: the limit is exact.
    s.clock.advance(49);
    EXPECT_TRUE(waiter->received().empty());
    s.clock.advance(1);
    EXPECT_TRUE(hasFields(waiter->reply(), json(R"({"ok":false,"error":"timeout"})")));
}

TEST(Subscribe, EventsComeInOrderWithPinLevelsBeforeTheReply)
{
    ServerFixture s;
    auto client = s.connect();
    s.ask(*client, R"({"cmd":"subscribe","lines":["D0","D1","nSTROBE"]})");
    s.clock.advance(3);
    // The value 3 raises D0 and D1 from 0, which gives two events.
    client->send(R"({"cmd":"set_data","value":3})");
    // next() takes one message at a time, so these three checks fix the order: D0, D1, then the
    // reply.
    EXPECT_TRUE(hasFields(client->next(), json(R"({"event":"line","name":"D0","level":1,"t_ns":3000000})")));
    EXPECT_TRUE(hasFields(client->next(), json(R"({"event":"line","name":"D1","level":1})")));
    EXPECT_TRUE(hasFields(client->next(), json(R"({"ok":true})")));
    // Setting the strobe bit pulls the nSTROBE pin low.
    client->send(R"({"cmd":"set_control","value":1})");
    EXPECT_TRUE(hasFields(client->next(), json(R"({"event":"line","name":"nSTROBE","level":0})")));
    EXPECT_TRUE(hasFields(client->next(), json(R"({"ok":true})")));
}

TEST(Faults, AFailingPortAnswersPortFailedWithItsReasonAndTheServerGoesOn)
{
    ServerFixture s;
    auto client = s.connect();
    s.failing.broken = true;
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"set_data","value":1})"),
                          json(R"({"ok":false,"error":"port_failed",
                                   "message":"the simulated port's state file was refused"})")));
    // The clock is not moved, so a pulse that cannot start has to answer at once and not after its
    // 5 ms.
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"pulse","value":1,"ms":5})"), json(R"({"error":"port_failed"})")));
    s.failing.broken = false;
    // The same client on the same connection is served again once the port works.
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"get_status"})"), json(R"({"ok":true})")));
}

} // namespace
