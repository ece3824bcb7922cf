// lptrun --ports' table, from port lists of the test's own: what a lab user reads and a script picks apart.
#include "tests/support/casenames.h"
#include "tools/lptrun/porttable.h"

#include <gtest/gtest.h>

namespace {

struct TableCase {
    const char* name;
    std::string lines; // as the driver library's LibraryPorts gives them
    std::string table;
};

void PrintTo(const TableCase& c, std::ostream* out)
{
    *out << c.name;
}

class PortTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(PortTable, ShowsEachPortOnARowOfPaddedColumns)
{
    EXPECT_EQ(portTable(GetParam().lines), GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PortTable,
    ::testing::Values(
        TableCase {"NoPort", "", "PORT  DEVICE  BASE/CHIP  STATE\n"},
        TableCase {"PortsAndBoards",
                   "hw\tparport0\t0x378\tok\n"
                   "ftdi\ts:0x0403:0x6010:FT1234\tFT2232H\tin use\n"
                   "ftdi\td:1/7\tFT232R\tok\n",
                   "PORT  DEVICE                  BASE/CHIP  STATE\n"
                   "hw    parport0                0x378      ok\n"
                   "ftdi  s:0x0403:0x6010:FT1234  FT2232H    in use\n"
                   "ftdi  d:1/7                   FT232R     ok\n"},
        // The fix under the reason, so that every row still starts with its kind.
        TableCase {"AReasonWithItsFix",
                   "hw\tparport1\t0xD010\tparallel port parport1 is busy\tunload the printer driver\n"
                   "ftdi\td:3/12\tFT232H\tpermission denied on /dev/bus/usb/003/012\tinstall the udev rule\n",
                   "PORT  DEVICE    BASE/CHIP  STATE\n"
                   "hw    parport1  0xD010     parallel port parport1 is busy\n"
                   "                           fix: unload the printer driver\n"
                   "ftdi  d:3/12    FT232H     permission denied on /dev/bus/usb/003/012\n"
                   "                           fix: install the udev rule\n"}),
    PrintedName());

} // namespace
