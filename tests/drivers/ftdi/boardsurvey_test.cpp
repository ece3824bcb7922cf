// The FTDI boards the library lists for the port dialog and lptrun --ports: each board's line as a user reads
// it, and that listing leaves every board to the serial driver.
#include "drivers/ftdi/boardsurvey.h"
#include "drivers/ftdi/ftdiport.h"
#include "fakeftdi.h"
#include "ftdiboards.h"
#include "tests/support/casenames.h"
#include "tests/support/unprivileged.h"

#include <functional>

using inpout::ftdi::surveyBoards;
using inpout::ftdi::surveyLines;

namespace {

// Runs the board survey against the fake FTDI library and compares its whole text output, then
// checks that the survey claimed nothing. Most cases are rows of a table: a row's setUp plugs
// boards into the fixture, lines() surveys them, and the result must equal the row's text. Two
// further tests cover a device node without permission and a board held by an open port. The class
// is declared ahead because SurveyCase takes it in a callback while the class itself needs
// SurveyCase as its parameter.
class BoardSurvey;

// One row of the table. lines is the complete expected output, one line for each board in the
// order they were plugged, with tabs between the fields: kind, device, chip, state and, for a
// board that cannot be used, what to do about it. An empty inUse means that no board is held.
struct SurveyCase {
    const char* name;
    std::function<void(BoardSurvey&)> setUp;
    std::string inUse; // the board the library holds, "d:BUS/DEV"
    std::string lines;
};

// GoogleTest finds this by its argument's type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const SurveyCase& c, std::ostream* out)
{
    *out << c.name;
}

// The public using-declaration lets the setUp lambdas, which are not members, call plug. The
// TEST_F tests share this fixture but have no parameter, so GetParam must not be called in them.
class BoardSurvey : public FtdiBoards, public ::testing::WithParamInterface<SurveyCase> {
public:
    using FtdiBoards::plug;

    std::string lines(const std::string& inUse = {}) { return surveyLines(surveyBoards(inUse, usb)); }

    // Listing opens no interface: nothing claimed, ftdi_sio bound to every one, every context freed.
    void expectLeftAlone()
    {
        expectAllReleased();
        EXPECT_TRUE(fakeftdi::library().opened.empty());
    }
};

TEST_P(BoardSurvey, ListsEachBoardWithTheDeviceToChooseItByAndItsState)
{
    const SurveyCase& c = GetParam();
    // The boards must be plugged before lines() runs, as the survey sees only what the fake holds
    // at that moment.
    c.setUp(*this);
    EXPECT_EQ(lines(c.inUse), c.lines);
    expectLeftAlone();
}

// The advice expected when a board cannot be opened for a reason other than permission.
const char* const kReplug = "unplug the board, plug it in again and retry";

INSTANTIATE_TEST_SUITE_P(
    FtdiBoards, BoardSurvey,
    ::testing::Values(
        SurveyCase {"NoBoard", [](BoardSurvey&) {}, "", ""},
        SurveyCase {"BySerial", [](BoardSurvey& t) { t.plug(TYPE_2232H, 0x6010).serial = "FT1234"; }, "",
                    "ftdi\ts:0x0403:0x6010:FT1234\tFT2232H\tok\n"},
        SurveyCase {"EveryChipWithALayoutByItsName",
                    [](BoardSurvey& t) {
                        // The last two arguments are bus and address. They do not show in the
                        // expected lines, since each board here has a serial of its own to be
                        // chosen by.
                        t.plug(TYPE_4232H, 0x6011, 1, 2).serial = "A";
                        t.plug(TYPE_232H, 0x6014, 1, 3).serial = "B";
                        t.plug(TYPE_R, 0x6001, 1, 4).serial = "C";
                        t.plug(TYPE_230X, 0x6015, 1, 6).serial = "D";
                    },
                    "",
                    "ftdi\ts:0x0403:0x6011:A\tFT4232H\tok\n"
                    "ftdi\ts:0x0403:0x6014:B\tFT232H\tok\n"
                    "ftdi\ts:0x0403:0x6001:C\tFT232R\tok\n"
                    "ftdi\ts:0x0403:0x6015:D\tFT231X\tok\n"},
        SurveyCase {"WithoutASerialByWhereItSits", [](BoardSurvey& t) { t.plug(TYPE_R, 0x6001, 2, 7).serial = ""; },
                    "", "ftdi\td:2/7\tFT232R\tok\n"},
        SurveyCase {"ASerialWithSpacesByWhereItSits",
                    [](BoardSurvey& t) { t.plug(TYPE_R, 0x6001, 2, 7).serial = "my board"; }, "",
                    "ftdi\td:2/7\tFT232R\tok\n"},
        // A clone's serial shared by two boards would choose the first of them only.
        SurveyCase {"TwoBoardsOfOneSerialByWhereTheySit",
                    [](BoardSurvey& t) {
                        t.plug(TYPE_2232H, 0x6010, 1, 5).serial = "A50285BI";
                        t.plug(TYPE_2232H, 0x6010, 1, 9).serial = "A50285BI";
                        // This board has the same serial but another product id. The s: form names
                        // the product too, so it still picks out one board, and the line keeps the
                        // serial.
                        t.plug(TYPE_R, 0x6001, 1, 11).serial = "A50285BI";
                    },
                    "",
                    "ftdi\td:1/5\tFT2232H\tok\n"
                    "ftdi\td:1/9\tFT2232H\tok\n"
                    "ftdi\ts:0x0403:0x6001:A50285BI\tFT232R\tok\n"},
        SurveyCase {"TheOneInUse",
                    [](BoardSurvey& t) {
                        t.plug(TYPE_2232H, 0x6010, 1, 5).serial = "X1";
                        // This board sits at 1/6, the address given as inUse; its line still names
                        // it by serial, so the match goes by place and not by the device text.
                        t.plug(TYPE_2232H, 0x6010, 1, 6).serial = "X2";
                    },
                    "d:1/6",
                    "ftdi\ts:0x0403:0x6010:X1\tFT2232H\tok\n"
                    "ftdi\ts:0x0403:0x6010:X2\tFT2232H\tin use\n"},
        SurveyCase {"AChipWithoutALayout", [](BoardSurvey& t) { t.plug(TYPE_2232C, 0x6010); }, "",
                    "ftdi\ts:0x0403:0x6010:FT0001\tFT2232C\tthe FTDI board's chip (libftdi chip type 2) has no pin "
                    "layout here\tuse an FT2232H, FT4232H, FT232H, FT232R or FT231X board\n"},
        SurveyCase {"ABoardThatCannotBeOpened",
                    [](BoardSurvey& t) { t.plug(TYPE_232H, 0x6014, 1, 5).stringsResult = -4; }, "",
                    std::string("ftdi\td:1/5\tFT232H\tcannot open the FTDI board (libftdi: libusb_open() failed)\t") +
                        kReplug + "\n"},
        SurveyCase {"AnUnpluggedBoardIsNotListed", [](BoardSurvey& t) { t.plug(TYPE_2232H, 0x6010).gone = true; }, "",
                    ""}),
    PrintedName());

TEST_F(BoardSurvey, ABoardWithoutPermissionNamesItsNodeAndTheUdevRule)
{
    // The failed read of the strings gives no serial, so the line names the board by its place:
    // bus 3 and address 12, whose node is dev/003/012. Mode 0600 is what should turn the advice
    // from replugging to the udev rule.
    plug(TYPE_2232H, 0x6010, 3, 12, 0600).stringsResult = -4;
    // A second board that can be read shows that one refusal does not end the listing.
    plug(TYPE_R, 0x6001, 3, 13).serial = "OPEN1";
    const UnprivilegedFiles plainUser(folder.path());
    // Root may read a file whatever its mode, so where that power stays the refusal cannot be
    // brought about and the test is skipped.
    if (!plainUser.permissionsApply())
        GTEST_SKIP() << "root cannot give up its power to read any file here";
    EXPECT_EQ(lines(), "ftdi\td:3/12\tFT2232H\tpermission denied on " + path("dev/003/012") +
                           " (FTDI board 0403:6010)\tinstall the package's udev rule "
                           "(/usr/lib/udev/rules.d/60-kelvo-lpt-ftdi.rules gives group plugdev the FTDI boards), join "
                           "the group (sudo usermod -aG plugdev $USER), log in again and plug the board in anew\n"
                           "ftdi\ts:0x0403:0x6001:OPEN1\tFT232R\tok\n");
    expectLeftAlone();
}

TEST_F(BoardSurvey, TheBoardAPortHoldsIsInUseAndTheOthersStayWithTheSerialDriver)
{
    plug(TYPE_2232H, 0x6010, 1, 5).serial = "HELD";
    plug(TYPE_4232H, 0x6011, 1, 8).serial = "FREE";
    inpout::Refusal refusal;
    // The port must stay alive to the end of the test, as its claim is what the survey has to work
    // around.
    const auto port = inpout::ftdi::FtdiPort::open("s:0x0403:0x6010:HELD", refusal, usb);
    ASSERT_TRUE(port) << refusal.reason;
    // Opening the port logged its own entries; clearing them means that anything found in opened
    // later came from the survey.
    fakeftdi::library().opened.clear();
    EXPECT_EQ(lines(port->boardAddress()), "ftdi\ts:0x0403:0x6010:HELD\tFT2232H\tin use\n"
                                           "ftdi\ts:0x0403:0x6011:FREE\tFT4232H\tok\n");
    EXPECT_TRUE(fakeftdi::library().opened.empty());
    // expectLeftAlone() does not fit here, because the held board is rightly claimed. Only the
    // free board's interfaces are checked.
    for (const auto& interface : board(1).interfaces)
        EXPECT_TRUE(interface.serialDriverBound && !interface.claimed);
}

} // namespace
