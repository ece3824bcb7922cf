// The simulated port as the program sees it through the driver library, and as the bench sets it.
#include "driverfixture.h"
#include "drivers/sim/notices.h"
#include "port/registers.h"

#include <cstdio>

namespace {

TEST_F(DriverTest, NewPortReadsBackWhatWasWrittenAndAllPinsHigh)
{
    InpoutLibrary& port = loadDriver();
    EXPECT_EQ(port.Inp32(DataPort), 0x00);
    EXPECT_EQ(port.Inp32(ControlPort), 0x00);
    // Bits 3 to 6 are set because their pins are high. Bit 7 is clear although BUSY is high too,
    // since the register shows that pin inverted: 0x08 + 0x10 + 0x20 + 0x40 = 0x78.
    EXPECT_EQ(port.Inp32(StatusPort), 0x78); // an unconnected port

    port.Out32(DataPort, 0xA5);
    port.Out32(ControlPort, 0x1B);

    EXPECT_EQ(port.Inp32(DataPort), 0xA5);
    EXPECT_EQ(port.Inp32(ControlPort), 0x1B);
    EXPECT_EQ(port.Inp32(StatusPort), 0x78);
}

TEST_F(DriverTest, OtherAddressesIgnoreWritesAndReadAnEmptyBus)
{
    InpoutLibrary& port = loadDriver();
    port.Out32(DataPort, 0x11);

    port.Out32(0x3BC, 0x22);
    // The status register takes no writes. If it stored this zero, the last check would read 0x00
    // instead of 0x78.
    port.Out32(StatusPort, 0x00);

    EXPECT_EQ(port.Inp32(0x3BC), 0xFF);
    EXPECT_EQ(port.Inp32(DataPort), 0x11);
    EXPECT_EQ(port.Inp32(StatusPort), 0x78);
}

TEST_F(DriverTest, RegistersOutliveTheProgram)
{
    loadDriver().Out32(DataPort, 0x42);
    // Drops the loaded library before the second load, so the 0x42 read below has to come from
    // what was kept outside it.
    library.reset();

    EXPECT_EQ(loadDriver().Inp32(DataPort), 0x42);
}

struct PinCase {
    const char* title;
    std::vector<std::string> setArguments;
    uint16_t status; // the raw register byte the program reads
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.title;
}

class PinsFromTheBench : public DriverTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinsFromTheBench, ShowInTheStatusRegisterAsHardwareReadsThem)
{
    // The port is opened before the bench changes the pins, so the new level must reach a program
    // that is already running, without a reload.
    InpoutLibrary& port = loadDriver();
    std::vector<std::string> arguments {"set"};
    arguments.insert(arguments.end(), GetParam().setArguments.begin(), GetParam().setArguments.end());

    const ProgramResult bench = lptsim(arguments);

    ASSERT_EQ(bench.exitCode, 0) << bench.err;
    EXPECT_EQ(port.Inp32(StatusPort), GetParam().status);
}

// Each expected byte starts from 0x78. A low pin clears its bit, except BUSY, which sets bit 7:
// BUSY=0 gives 0x78 + 0x80 = 0xF8, and PE=0 with it takes 0x20 away, leaving 0xD8.
INSTANTIATE_TEST_SUITE_P(
    Drivers, PinsFromTheBench,
    ::testing::Values(PinCase {"BusyLowReadsBit7Set", {"BUSY=0"}, 0xF8},
                      PinCase {"LowerCaseNames", {"ack=0", "error=0"}, 0x30},
                      PinCase {"SelectAndPaperOut", {"SLCT=0", "PE=0"}, 0x48},
                      PinCase {"AllLow", {"BUSY=0", "ACK=0", "PE=0", "SLCT=0", "ERROR=0"}, 0x80},
                      PinCase {"MixedCase", {"Pe=0", "bUsY=0"}, 0xD8}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return std::string(info.param.title); });

// Only D0 to D4 are wired back. For 0x15, D0 and D2 set bits 3 and 5, and the high D4 leaves bit 7
// clear, which makes 0x28. For 0xEA the low five bits are 01010: D1 and D3 give 0x50 and the low
// D4 adds 0x80, so 0xD0.
struct LoopbackCase {
    uint8_t data;
    uint8_t status; // D0 -> ERROR (bit 3), D1 -> SLCT (4), D2 -> PE (5), D3 -> ACK (6), D4 -> BUSY (7, inverted)
};

void PrintTo(const LoopbackCase& c, std::ostream* os)
{
    *os << "data " << int(c.data) << ", status " << int(c.status);
}

class LoopbackPlug : public DriverTest, public ::testing::WithParamInterface<LoopbackCase> {};

TEST_P(LoopbackPlug, FeedsTheDataLinesBackToTheStatusPins)
{
    InpoutLibrary& port = loadDriver();
    // These pins must differ from the unconnected state, so that the last check can tell restored
    // pins from reset ones: 0x78 - 0x40 + 0x80 = 0xB8.
    ASSERT_EQ(lptsim({"set", "BUSY=0", "ACK=0"}).exitCode, 0);
    ASSERT_EQ(lptsim({"loopback", "on"}).exitCode, 0);

    port.Out32(DataPort, GetParam().data);

    EXPECT_EQ(port.Inp32(StatusPort), GetParam().status);
    // The image undoes both the shift and the BUSY inversion, so it equals the low five data bits:
    // 0x28 becomes 0x15 again.
    EXPECT_EQ(statusImage(static_cast<uint8_t>(port.Inp32(StatusPort))), GetParam().data & 0x1F);
    ASSERT_EQ(lptsim({"loopback", "off"}).exitCode, 0);
    EXPECT_EQ(port.Inp32(StatusPort), 0xB8); // the pins set before the plug went in
}

INSTANTIATE_TEST_SUITE_P(Drivers, LoopbackPlug,
                         ::testing::Values(LoopbackCase {0x15, 0x28}, LoopbackCase {0x00, 0x80},
                                           LoopbackCase {0x1F, 0x78}, LoopbackCase {0xEA, 0xD0}),
                         [](const ::testing::TestParamInfo<LoopbackCase>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Data%02X", info.param.data);
                             return std::string(name);
                         });

} // namespace

// Nobody may ever ask for the notices (lptsim): only the newest are kept, and every one still reaches stderr.
TEST(SimulatedPortNotices, KeepOnlyTheNewestForTheProgramAndPrintEveryOne)
{
    // Taking the notices also empties the store, so nothing told by an earlier test in this
    // process is left.
    inpout::takeNotices();
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < inpout::kNoticesKept + 3; ++i)
        inpout::tell("notice " + std::to_string(i));
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_NE(printed.find("simulated port: notice 0\n"), std::string::npos);
    std::string newest;
    // Three more notices are told than are kept, so 0, 1 and 2 drop out and the remaining text
    // starts at 3, oldest first.
    for (size_t i = 3; i < inpout::kNoticesKept + 3; ++i)
        newest += "notice " + std::to_string(i) + "\n";
    EXPECT_EQ(inpout::takeNotices(), newest);
    EXPECT_EQ(inpout::takeNotices(), "");
}
