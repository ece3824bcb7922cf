// The FTDI backend over the libftdi fake: which pins each register reaches on each chip, at what levels, in how
// many transfers; the reason and fix of each refusal; a board that goes away mid-run. The kernel's USB files
// are a folder of the test.
#include "drivers/ftdi/ftdiport.h"
#include "drivers/notices.h"
#include "fakeftdi.h"
#include "ftdiboards.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <utility>
#include <vector>

using inpout::ftdi::FtdiPort;

namespace {

constexpr uint16_t kData = 0x378;
constexpr uint16_t kStatus = 0x379;
constexpr uint16_t kControl = 0x37A;

class FtdiPortTest : public FtdiBoards {
protected:
    std::unique_ptr<FtdiPort> open(const std::string& description = {})
    {
        return FtdiPort::open(description, refusal, usb);
    }

    inpout::Refusal refusal;
};

// One byte of pins: an interface (0 = A) and its xDBUS (low) or xCBUS (high) byte.
struct PinByte {
    size_t interface;
    bool high;
};

uint8_t pinsAt(const PinByte& where)
{
    const auto& chip = fakeftdi::library().boards.at(0).interfaces.at(where.interface);
    return where.high ? chip.highPins() : chip.lowPins();
}

struct ChipCase {
    const char* name;
    int type;
    int product;
    PinByte control;
    uint8_t controlMask;     // the control pins in that byte; 0 for a chip without control lines
    uint8_t controlAtZero;   // their levels for control register 0x00 (STROBE, AUTO FD, SLCTN IN high)
    uint8_t controlAtAll;    // and for 0x0F (INIT high only)
    PinByte status;
    std::vector<std::pair<uint8_t, uint8_t>> wiresToRegister; // levels on the status pins, the register read
    const char* missing;     // what the board says it lacks; empty for none
};

void PrintTo(const ChipCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<std::pair<uint8_t, uint8_t>> kFiveStatusLines {
    {0x00, 0x80}, {0x1F, 0x78}, {0x10, 0x00}, {0x01, 0x88}, {0x08, 0xC0}};

const std::vector<ChipCase> kChips {
    {"FT2232H", TYPE_2232H, 0x6010, {1, false}, 0xF0, 0xB0, 0x40, {1, true}, kFiveStatusLines, ""},
    {"FT4232H", TYPE_4232H, 0x6011, {1, false}, 0x0F, 0x0B, 0x04, {2, false}, kFiveStatusLines, ""},
    // SLCT..BUSY on ACBUS4-7; ERROR missing reads high.
    {"FT232H", TYPE_232H, 0x6014, {0, true}, 0x0F, 0x0B, 0x04, {0, true},
     {{0x00, 0x88}, {0xF0, 0x78}, {0x80, 0x08}, {0x10, 0x98}}, "FT232H board: no ERROR line (pin 15)"},
    {"FT232R", TYPE_R, 0x6001, {0, false}, 0, 0, 0, {0, false}, {{0x00, 0x78}, {0xFF, 0x78}},
     "FT232R board: no control lines (pins 1, 14, 16, 17: writes are kept but reach no pin) and no status lines"},
    {"FT231X", TYPE_230X, 0x6015, {0, false}, 0, 0, 0, {0, false}, {{0x00, 0x78}}, "FT231X board: no control lines"},
};

class Chips : public FtdiPortTest, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(Chips, DataByteReachesInterfaceAsPinsInOneBulkTransfer)
{
    plug(GetParam().type, GetParam().product);
    const auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    const int before = board().a().bulkWrites;
    port->out(kData, 0xA5);
    EXPECT_EQ(board().a().lowPins(), 0xA5);
    EXPECT_EQ(board().a().bulkWrites, before + 1);
    EXPECT_EQ(port->in(kData), 0xA5);
}

TEST_P(Chips, ControlLinesDriveTheirPinsWithTheConnectorsInversions)
{
    const ChipCase& c = GetParam();
    plug(c.type, c.product);
    const auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    auto& chip = board().interfaces.at(c.control.interface);
    const int before = chip.bulkWrites;
    port->out(kControl, 0x0F);
    EXPECT_EQ(pinsAt(c.control) & c.controlMask, c.controlAtAll);
    // Bits 4..7 reach no pin and are read back as written.
    port->out(kControl, 0xF0);
    EXPECT_EQ(pinsAt(c.control) & c.controlMask, c.controlAtZero);
    EXPECT_EQ(port->in(kControl), 0xF0);
    EXPECT_EQ(chip.bulkWrites, before + (c.controlMask ? 2 : 0));
}

TEST_P(Chips, StatusRegisterFollowsTheWiresWithBusyInverted)
{
    const ChipCase& c = GetParam();
    plug(c.type, c.product);
    const auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    auto& chip = board().interfaces.at(c.status.interface);
    for (const auto& [wires, expected] : c.wiresToRegister) {
        (c.status.high ? chip.highWires : chip.lowWires) = wires;
        EXPECT_EQ(port->in(kStatus), expected) << "wires 0x" << std::hex << int(wires);
    }
}

TEST_P(Chips, SaysOnceWhichLinesTheBoardLacks)
{
    const ChipCase& c = GetParam();
    plug(c.type, c.product);
    inpout::takeNotices();
    ::testing::internal::CaptureStderr();
    auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    port->out(kControl, 0x01);
    port->in(kStatus);
    const std::string told = inpout::takeNotices();
    port->in(kStatus);
    port.reset();
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (*c.missing) {
        EXPECT_EQ(said.rfind(std::string("inpout32: ") + c.missing, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // The same line, once, for the window's port panel.
        EXPECT_EQ("inpout32: " + told, said);
    } else {
        EXPECT_EQ(said, "");
        EXPECT_EQ(told, "");
    }
    EXPECT_EQ(inpout::takeNotices(), "");
}

TEST_P(Chips, GivesEveryInterfaceBackToTheSerialDriverWhenClosed)
{
    plug(GetParam().type, GetParam().product);
    auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    for (const auto& chip : board().interfaces)
        EXPECT_EQ(chip.claimed, !chip.serialDriverBound);
    port.reset();
    expectAllReleased();
}

// What the driver library's LibraryDescription hands to the window: the board as chosen, and its chip.
TEST_P(Chips, DescribesItselfAsTheChosenBoardAndItsChip)
{
    plug(GetParam().type, GetParam().product);
    const auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    EXPECT_EQ(port->description(), std::string("kind=ftdi\ndevice=\nchip=") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(FtdiPortTest, Chips, ::testing::ValuesIn(kChips), PrintedName());

// What one access costs on the USB, summed over the board's interfaces: "control" for each control transfer,
// "out BYTES" for each bulk write, "in" for each bulk read; "none" when it makes no transfer.
std::string transfersSince(const std::array<fakeftdi::Interface, 4>& before)
{
    std::vector<std::string> made;
    const auto& now = fakeftdi::library().boards.at(0).interfaces;
    for (size_t i = 0; i < now.size(); ++i) {
        made.insert(made.end(), size_t(now[i].controlTransfers - before[i].controlTransfers), "control");
        std::string out = "out";
        for (const uint8_t byte : now[i].lastBulkWrite) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", byte);
            out += hex;
        }
        made.insert(made.end(), size_t(now[i].bulkWrites - before[i].bulkWrites), out);
        made.insert(made.end(), size_t(now[i].bulkReads - before[i].bulkReads), "in");
    }
    std::string joined;
    for (const std::string& transfer : made)
        joined += (joined.empty() ? "" : ", ") + transfer;
    return joined.empty() ? "none" : joined;
}

struct CostCase {
    const char* name;
    int type;
    int product;
    // The transfers of a data write of 0xA5, a control write of 0x05, a data read and a status read; a read
    // of the control register answers from the kept byte on every chip.
    std::array<const char*, 4> transfers;
};

void PrintTo(const CostCase& c, std::ostream* out)
{
    *out << c.name;
}

class Costs : public FtdiPortTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(Costs, EachAccessMakesItsTransfersOnly)
{
    const CostCase& c = GetParam();
    plug(c.type, c.product);
    const auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    const std::array<std::pair<const char*, std::function<void()>>, 5> accesses {{
        {"data write", [&] { port->out(kData, 0xA5); }},
        {"control write", [&] { port->out(kControl, 0x05); }},
        {"data read", [&] { port->in(kData); }},
        {"status read", [&] { port->in(kStatus); }},
        {"control read", [&] { port->in(kControl); }},
    }};
    for (size_t i = 0; i < accesses.size(); ++i) {
        const auto before = board().interfaces;
        accesses[i].second();
        const std::string wanted = i < c.transfers.size() ? c.transfers[i] : "none";
        EXPECT_EQ(transfersSince(before), wanted) << accesses[i].first;
    }
}

// A bit-bang read is ftdi_read_pins' one control transfer; an MPSSE read asks with 0x81/0x83 and 0x87 (send
// immediate) and takes the answer in one bulk read. Control 0x05 drives its pins as 0x0E (bits 0, 1, 3 inverted),
// MPSSE writes carry the levels and the directions of their byte.
INSTANTIATE_TEST_SUITE_P(
    FtdiPortTest, Costs,
    ::testing::Values(
        CostCase {"FT2232H", TYPE_2232H, 0x6010, {"out A5", "out 80 E0 F0", "control", "out 83 87, in"}},
        CostCase {"FT4232H", TYPE_4232H, 0x6011, {"out A5", "out 0E", "control", "control"}},
        CostCase {"FT232H", TYPE_232H, 0x6014, {"out 80 A5 FF", "out 82 0E 0F", "out 81 87, in", "out 83 87, in"}},
        CostCase {"FT232R", TYPE_R, 0x6001, {"out A5", "none", "control", "none"}},
        CostCase {"FT231X", TYPE_230X, 0x6015, {"out A5", "none", "control", "none"}}),
    PrintedName());

TEST_F(FtdiPortTest, Ft2232hRunsDataInBitBangOnAAndTheRestInMpsseOnB)
{
    plug(TYPE_2232H, 0x6010);
    const auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    EXPECT_EQ(board().a().bitmode, BITMODE_BITBANG);
    EXPECT_EQ(board().a().bitbangOutputs, 0xFF);
    EXPECT_EQ(board().b().bitmode, BITMODE_MPSSE);
    EXPECT_EQ(board().b().lowOutputs, 0xF0);  // BDBUS4-7 drive control
    EXPECT_EQ(board().b().highOutputs, 0x00); // BCBUS0-4 read status
    EXPECT_FALSE(board().c().claimed);
}

struct DescriptionCase {
    const char* name;
    const char* description;
    std::vector<std::string> opened; // the interfaces opened, each with the description it was opened by
};

void PrintTo(const DescriptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class Descriptions : public FtdiPortTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(Descriptions, OpensTheOtherInterfacesOnTheBoardTheDescriptionChose)
{
    const DescriptionCase& c = GetParam();
    plug(TYPE_R, 0x6001, 1, 3);
    plug(TYPE_2232H, 0x6010, 2, 7).serial = "FTB";
    plug(TYPE_2232H, 0x6010, 3, 9).serial = "FTC";
    const auto port = open(c.description);
    ASSERT_TRUE(port) << refusal.reason;
    EXPECT_EQ(fakeftdi::library().opened, c.opened);
    EXPECT_EQ(port->description(), std::string("kind=ftdi\ndevice=") + c.description + "\nchip=FT2232H");
}

INSTANTIATE_TEST_SUITE_P(
    FtdiPortTest, Descriptions,
    ::testing::Values(
        DescriptionCase {"BySerial", "s:0x0403:0x6010:FTB", {"A s:0x0403:0x6010:FTB", "B d:2/7"}},
        DescriptionCase {"ByProduct", "i:0x0403:0x6010", {"A i:0x0403:0x6010", "B d:2/7"}},
        // The index counts the boards of that product, from 0.
        DescriptionCase {"ByProductAndIndex", "i:0x0403:0x6010:1", {"A i:0x0403:0x6010:1", "B d:3/9"}},
        DescriptionCase {"ByWhereItSits", "d:3/9", {"A d:3/9", "B d:3/9"}}),
    PrintedName());

TEST_F(FtdiPortTest, WithoutADescriptionTakesTheFirstBoardFound)
{
    plug(TYPE_R, 0x6001);
    const auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    EXPECT_EQ(fakeftdi::library().opened, (std::vector<std::string> {"A i:0x0403:0x6001"}));
}

struct LossCase {
    const char* name;
    std::function<void(fakeftdi::Board&)> lose;
    std::function<void(FtdiPort&)> firstAccess;
    const char* error; // libftdi's text in the message
};

void PrintTo(const LossCase& c, std::ostream* out)
{
    *out << c.name;
}

class BoardLost : public FtdiPortTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(BoardLost, SaysSoOnceAndTheRunGoesOnWithIdleReads)
{
    plug(TYPE_2232H, 0x6010);
    auto port = open();
    ASSERT_TRUE(port) << refusal.reason;
    port->out(kControl, 0x04);
    GetParam().lose(board());
    inpout::takeNotices();
    ::testing::internal::CaptureStderr();
    GetParam().firstAccess(*port);
    for (int i = 0; i < 3; ++i) {
        port->out(kData, uint8_t(i));
        port->out(kControl, 0x05);
        EXPECT_EQ(port->in(kStatus), 0x78);
    }
    EXPECT_EQ(port->in(kControl), 0x05);
    EXPECT_EQ(port->in(kData), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("inpout32: the FTDI board is gone (libftdi: ") + GetParam().error +
                  "); the run goes on without it, status reads return idle lines\n");
    // The same line, once, for the window's port panel.
    EXPECT_EQ(inpout::takeNotices(), std::string("the FTDI board is gone (libftdi: ") + GetParam().error +
                                         "); the run goes on without it, status reads return idle lines\n");
    port.reset();
    EXPECT_EQ(fakeftdi::library().contextsAlive, 0);
}

void unplug(fakeftdi::Board& board)
{
    board.gone = true;
}

INSTANTIATE_TEST_SUITE_P(
    FtdiPortTest, BoardLost,
    ::testing::Values(
        LossCase {"OnAWrite", unplug, [](FtdiPort& p) { p.out(kData, 0xFF); }, "usb bulk write failed"},
        LossCase {"OnABitBangRead", unplug, [](FtdiPort& p) { p.in(kData); }, "read pins failed"},
        LossCase {"OnAnMpsseRead", unplug, [](FtdiPort& p) { p.in(kStatus); }, "usb bulk write failed"},
        // Waits out the answer's deadline (half a second) rather than hanging.
        LossCase {"WhenMpsseNeverAnswers", [](fakeftdi::Board& b) { b.b().mute = true; },
                  [](FtdiPort& p) { p.in(kStatus); }, "the board did not answer a pin read"}),
    PrintedName());

class Refusals;

struct RefusalCase {
    const char* name;
    std::function<void(Refusals&)> setUp;
    std::string description;
    std::string reason; // a part of the reason
    std::string fix;    // a part of the fix
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refusals : public FtdiPortTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    using FtdiPortTest::path;
    using FtdiPortTest::plug;
};

TEST_P(Refusals, GiveTheReasonAndTheFixAndLeaveTheBoardToTheSerialDriver)
{
    const RefusalCase& c = GetParam();
    c.setUp(*this);
    EXPECT_FALSE(open(c.description));
    EXPECT_NE(refusal.reason.find(c.reason), std::string::npos) << refusal.reason;
    EXPECT_NE(refusal.fix.find(c.fix), std::string::npos) << refusal.fix;
    expectAllReleased();
}

const char* const kReplug = "unplug the board, plug it in again and retry";
const char* const kDescriptionFix = "to d:BUS/DEV, i:VID:PID, i:VID:PID:INDEX or s:VID:PID:SERIAL";

INSTANTIATE_TEST_SUITE_P(
    FtdiPortTest, Refusals,
    ::testing::Values(
        RefusalCase {"NoBoard", [](Refusals&) {}, "", "no FTDI board found", "lsusb must list it with ID 0403:6001"},
        RefusalCase {"NoBoardMatches", [](Refusals& t) { t.plug(TYPE_2232H, 0x6010); }, "s:0x0403:0x6010:NOPE",
                     "no FTDI board matches KELVO_LPT_DEVICE=\"s:0x0403:0x6010:NOPE\"", kDescriptionFix},
        RefusalCase {"NoBoardAtThatIndex", [](Refusals& t) { t.plug(TYPE_2232H, 0x6010); }, "i:0x0403:0x6010:1",
                     "no FTDI board matches KELVO_LPT_DEVICE=\"i:0x0403:0x6010:1\"", kDescriptionFix},
        RefusalCase {"NotADescription", [](Refusals& t) { t.plug(TYPE_2232H, 0x6010); }, "ftdi0",
                     "KELVO_LPT_DEVICE=\"ftdi0\" is not a libftdi device description", kDescriptionFix},
        RefusalCase {"HeldByAnotherProgram", [](Refusals& t) { t.plug(TYPE_2232H, 0x6010).a().openResult = -5; }, "",
                     "the FTDI board is busy: another program holds it", "fuser -v "},
        RefusalCase {"SecondInterfaceHeld", [](Refusals& t) { t.plug(TYPE_2232H, 0x6010).b().openResult = -5; },
                     "", "the FTDI board is busy", "/dev/001/005 names it"},
        RefusalCase {"OpenFailsOtherwise", [](Refusals& t) { t.plug(TYPE_232H, 0x6014).a().openResult = -4; }, "",
                     "cannot open the FTDI board (libftdi: injected open failure)", kReplug},
        RefusalCase {"ChipWithoutLayout", [](Refusals& t) { t.plug(TYPE_2232C, 0x6010); }, "",
                     "chip (libftdi chip type 2) has no pin layout", "use an FT2232H, FT4232H, FT232H"},
        RefusalCase {"ModeCannotBeSet",
                     [](Refusals& t) {
                         t.plug(TYPE_2232H, 0x6010);
                         fakeftdi::library().failingBitmodeOn = INTERFACE_B;
                     },
                     "", "cannot set up interface B of the FTDI board (libftdi: unable to configure bitbang mode",
                     kReplug}),
    PrintedName());

TEST_F(FtdiPortTest, NodeWithoutPermissionNamesTheUdevRule)
{
    plug(TYPE_2232H, 0x6010, 3, 12, 0600).a().openResult = -4;
    const UnprivilegedFiles plainUser(folder.path());
    if (!plainUser.permissionsApply())
        GTEST_SKIP() << "root cannot give up its power to read any file here";
    EXPECT_FALSE(open());
    EXPECT_EQ(refusal.reason, "permission denied on " + path("dev/003/012") + " (FTDI board 0403:6010)");
    EXPECT_EQ(refusal.fix, "install the package's udev rule (/usr/lib/udev/rules.d/60-kelvo-lpt-ftdi.rules gives "
                           "group plugdev the FTDI boards), join the group (sudo usermod -aG plugdev $USER), log in "
                           "again and plug the board in anew");
}

} // namespace
