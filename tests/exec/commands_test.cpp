// What each command does to the port, the lamps and the state in a timed run.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using Visit = FakeRows::Visit;
constexpr int64_t R = ScriptRun::kResolution;

// One command row followed by a STOP. The time of the STOP shows how long the row held up the
// script.
struct WriteCase {
    const char* name;
    Row row;
    std::vector<PortAccess> writes; // the row's writes; the row runs at R
    int64_t nextRowMs;              // when the STOP after it runs
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandWrites : public testing::TestWithParam<WriteCase> {};

// The first row runs one R after the start, and a row without a delay of its own lets the next one
// run after another R, hence 2 * R in most cases. Running for 2000 ms leaves room for the longest
// case, the WAIT of 1000, and shows that nothing follows the STOP.
TEST_P(CommandWrites, WritesThePortAndGoesOnAfterTheRowDelay)
{
    const WriteCase& c = GetParam();
    ScriptRun s;
    s.load({c.row, {"STOP"}});
    s.pressRun();
    s.runFor(2000);

    EXPECT_EQ(s.writes(), c.writes);
    EXPECT_EQ(s.rows.visits, (std::vector<Visit>{{R, 0}, {c.nextRowMs, 1}}));
    EXPECT_EQ(s.host.stopTimes, std::vector<int64_t>{c.nextRowMs});
    EXPECT_TRUE(s.host.comments.empty());
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

// Values outside a byte keep their low eight bits: 256 writes 0 and -1 writes 255. Command words
// must match exactly, so another case or a trailing space turns the row into one that writes
// nothing but still takes its R.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandWrites,
    testing::Values(
        WriteCase{"SetData", {"SET_DATA", "85"}, {dataWrite(R, 85)}, 2 * R},
        WriteCase{"SetDataWraps", {"SET_DATA", "256"}, {dataWrite(R, 0)}, 2 * R},
        WriteCase{"SetDataNegative", {"SET_DATA", "-1"}, {dataWrite(R, 255)}, 2 * R},
        WriteCase{"SetDataDollarHex", {"SET_DATA", "$FF"}, {dataWrite(R, 255)}, 2 * R},
        WriteCase{"SetDataHex", {"SET_DATA", "0xff"}, {dataWrite(R, 255)}, 2 * R},
        WriteCase{"SetDataLeadingSpace", {"SET_DATA", " 12"}, {dataWrite(R, 12)}, 2 * R},
        // The pulse holds the step for 50 ms; the next row's delay counts from its end.
        WriteCase{"SendData",
                  {"SEND_DATA", "170", "9", "6"},
                  {dataWrite(R, 170), controlWrite(R, 9), controlWrite(R + 50, 6)},
                  R + 50 + R},
        WriteCase{"SetCntrlWholeByte", {"SET_CNTRL", "$1F"}, {controlWrite(R, 0x1F)}, 2 * R},
        WriteCase{"GetStatWritesNothing", {"GET_STAT", "Result"}, {}, 2 * R},
        WriteCase{"WaitDelaysTheNextRow", {"WAIT", "1000"}, {}, R + 1000},
        WriteCase{"LowerCaseWordDoesNothing", {"stop"}, {}, 2 * R},
        WriteCase{"TrailingSpaceDoesNothing", {"SET_DATA ", "85"}, {}, 2 * R},
        WriteCase{"EmptyCommandDoesNothing", {""}, {}, 2 * R},
        WriteCase{"NoneFromAFileDoesNothing", {"none", "85"}, {}, 2 * R}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, FirstRowRunsOneResolutionAfterTheStartAndEachStepIsOneShot)
{
    ScriptRun s;
    s.load({{"SET_DATA", "85"}, {"STOP"}});
    s.pressRun();
    s.runFor(100);

    const auto& calls = s.clock.setEventCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The first call is made at 0 by the start and the second at R by the first row. The STOP row
    // arms nothing, which is why there are just two.
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].atMs, int64_t(i) * R);
        EXPECT_EQ(calls[i].delayMs, uint32_t(R));
        EXPECT_EQ(calls[i].resolutionMs, uint32_t(R));
        EXPECT_EQ(calls[i].kind, platform::TimerKind::OneShot);
    }
    EXPECT_EQ(s.lamps.calls, (std::vector<LampCall>{{'D', 85}}));
    EXPECT_EQ(s.state.currentRow, 1); // a STOP row leaves the position on itself
    EXPECT_EQ(s.state.dataValue, 0);  // rows never change the panel's own values
}

TEST(Commands, SendDataStoresItsControlBytesAndShowsThePulse)
{
    ScriptRun s;
    s.load({{"SEND_DATA", "3", "12", "4"}, {"STOP"}});
    s.pressRun();
    s.runFor(100);

    EXPECT_EQ(s.state.sendControlBefore, 12);
    EXPECT_EQ(s.state.sendControlAfter, 4);
    // The lamps follow another order than the port: the data byte is written first, but its lamps
    // are updated last, after both control bytes.
    EXPECT_EQ(s.lamps.calls, (std::vector<LampCall>{{'C', 12}, {'C', 4}, {'D', 3}}));
    EXPECT_EQ(s.state.dataValue, 0);
    EXPECT_EQ(s.state.controlValue, 0);
}

TEST(Commands, GetStatStoresTheStatusImage)
{
    ScriptRun s;
    // Bits 0 to 2 are set here to show that they do not reach the image. Bits 3 to 6 are clear,
    // and the set bit 7 means BUSY is low.
    s.driver.rawStatus = 0x87; // BUSY low on the wire and no other line: image 0
    // Starts from a value other than the expected 0, so the check proves that the row stored its
    // result.
    s.state.statusValue = 0x1F;
    s.load({{"GET_STAT", "Result"}, {"STOP"}});
    s.pressRun();
    s.runFor(100);

    EXPECT_EQ(s.state.statusValue, 0);
    EXPECT_EQ(s.lamps.calls, (std::vector<LampCall>{{'S', 0}}));
    ASSERT_EQ(s.driver.trace.size(), 1u);
    EXPECT_EQ(s.driver.trace[0], (PortAccess{R, false, StatusPort, 0x87}));
}

// The period is the sum of the phases, 500 + 250 = 750, and the toggled value is 5 XOR 4 = 1. With
// R at 5 the timer is armed at 55, and the data port sees 5 at 5, 1 at 555, 5 at 805, 1 at 1355, 5
// at 1555 and the script's 99 at 2060. The STOP at 2065 comes before the next toggle, due at 2105.
TEST(Commands, TriggerStoresItsValuesAndTheGeneratorRunsBesideTheScript)
{
    ScriptRun s;
    s.load({{"TRIGGER", "500", "250", "5", "4"}, {"WAIT", "2000"}, {"SET_DATA", "99"}, {"STOP"}});
    s.pressRun();
    s.runFor(5000);

    EXPECT_EQ(s.state.genHighMs, 500);
    EXPECT_EQ(s.state.genLowMs, 250);
    EXPECT_EQ(s.state.genPeriodMs, 750);
    EXPECT_EQ(s.state.genValue, 5);
    EXPECT_EQ(s.state.genToggleMask, 4);
    // Started at R: 5 at once, the toggled 1 after the pulse and the first phase, 5 again one period after
    // the periodic timer was armed, and so on until the STOP row.
    const int64_t stopAt = R + 50 + R + 2000 + R;
    EXPECT_EQ(s.host.stopTimes, std::vector<int64_t>{stopAt});
    std::vector<std::pair<int64_t, uint8_t>> data;
    // Leaves out the control writes and keeps only what reaches the data port, from the generator
    // and from the script alike.
    for (const PortAccess& w : s.writes())
        if (w.address == DataPort)
            data.push_back({w.ms, w.value});
    const int64_t armed = R + 50;
    EXPECT_EQ(data, (std::vector<std::pair<int64_t, uint8_t>>{
                        {R, 5},
                        {armed + 500, 1},
                        {armed + 750, 5},
                        {armed + 750 + 50 + 500, 1},
                        {armed + 1500, 5},
                        {R + 50 + R + 2000, 99},
                    }));
    EXPECT_FALSE(s.generator.running());
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
}

struct MonitorCase {
    const char* name;
    const char* period;
    bool running;
};

void PrintTo(const MonitorCase& c, std::ostream* out)
{
    *out << c.name;
}

class MonitorRow : public testing::TestWithParam<MonitorCase> {};

// A monitor with period 500 is already running, so each outcome is a change: a new interval from
// 50 up, or no monitor below that. The long WAIT keeps the script from reaching its STOP, and 2 *
// R is too short for a first poll to end the run.
TEST_P(MonitorRow, ReplacesTheMonitorOrOnlyStopsItBelowFifty)
{
    ScriptRun s;
    s.state.monitorPeriodMs = 500;
    s.monitor.startMonitor();
    s.load({{"MONITOR", "Result", GetParam().period, "16", "STOP"}, {"WAIT", "100000"}, {"STOP"}});
    s.pressRun();
    s.runFor(2 * R);

    // The period is stored even when it is too small to start the monitor, as with 49 and 0.
    EXPECT_EQ(s.state.monitorPeriodMs, uint32_t(QString(GetParam().period).toInt()));
    EXPECT_EQ(s.state.monitorMask, 16);
    EXPECT_EQ(s.monitor.running(), GetParam().running);
    if (GetParam().running) {
        EXPECT_EQ(s.clock.windowTimerInterval(Monitor::kTimerId), s.state.monitorPeriodMs);
    }
    EXPECT_TRUE(s.host.stopTimes.empty());
}

INSTANTIATE_TEST_SUITE_P(Periods, MonitorRow,
                         testing::Values(MonitorCase{"Hundred", "100", true}, MonitorCase{"Fifty", "50", true},
                                         MonitorCase{"FortyNine", "49", false}, MonitorCase{"Zero", "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, MonitorMatchEndsTheRunThroughTheStopHandler)
{
    ScriptRun s;
    // Bit 7 is inverted, so 0x80 gives an image without BUSY, while 0x00 gives the image 16, which
    // is the mask in the row.
    s.driver.rawStatus = 0x80; // BUSY off
    s.load({{"MONITOR", "Result", "100", "16", "STOP"}, {"WAIT", "100000"}, {"SET_DATA", "1"}, {"STOP"}});
    s.pressRun();
    // Stops between the polls at 305 and 405, so the changed status is first seen by the latter.
    s.runFor(350);
    EXPECT_FALSE(s.stopped());
    s.driver.rawStatus = 0x00; // BUSY on
    s.runFor(100000);

    // Polls at 105, 205, 305 see no BUSY; the one at 405 matches.
    EXPECT_EQ(s.host.stopTimes, std::vector<int64_t>{R + 400});
    EXPECT_FALSE(s.monitor.running());
    EXPECT_EQ(s.host.monitoringButtonReleases, 0);
    EXPECT_TRUE(s.writes().empty());
    EXPECT_EQ(s.rows.visitedRows(), (std::vector<int>{0, 1}));
    // The WAIT still had most of its 100000 ms to go, so its event must have been cancelled when
    // the match ended the run.
    EXPECT_EQ(s.clock.pendingEventCount(), 0u);
    EXPECT_EQ(s.state.statusValue, 0); // the monitor shows, but does not store, what it reads
}

TEST(Commands, WaitArmsItsOwnDelayWithTheResolution)
{
    ScriptRun s;
    s.load({{"SET_DATA", "1"}, {"WAIT", "1000"}, {"SET_DATA", "2"}, {"STOP"}});
    s.pressRun();
    // The WAIT row runs at 2 * R and ends 1000 ms later. This stops one millisecond short of that,
    // and the next call covers the last one.
    s.runFor(999 + 2 * R);
    EXPECT_EQ(s.dataWritten(), std::vector<uint8_t>{1});
    s.runFor(1);
    EXPECT_EQ(s.writes(), (std::vector<PortAccess>{dataWrite(R, 1), dataWrite(2 * R + 1000, 2)}));

    // Index 2 is the third event: the start armed the first, the SET_DATA row the second and the
    // WAIT row this one.
    const auto& wait = s.clock.setEventCalls().at(2);
    EXPECT_EQ(wait.atMs, 2 * R);
    EXPECT_EQ(wait.delayMs, 1000u);
    EXPECT_EQ(wait.resolutionMs, uint32_t(R));
}

} // namespace
