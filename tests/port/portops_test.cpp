/*
 * Checks the single port operations through the recorded order and time of register accesses and
 * lamp drawings. A send writes the data byte, then the first control byte, holds for 50 ms and
 * writes the second one. The control bytes 1 and 0 expected here are the ones the fixture derives
 * from the start-up state. Status reads turn the raw register into a five-bit image.
 */
#include "tests/port/portfixture.h"

namespace {

using PortOperationsTest = PortFixture;

TEST_F(PortOperationsTest, ResetPortWritesDataThenTheControlPulseAndDrawsNothing)
{
    // Nonzero beforehand, so that the clearing of both stored values can be seen.
    state.dataValue = 0x5A;
    state.controlValue = 0x0F;

    port.resetPort();

    EXPECT_EQ(driver.trace, (std::vector<PortAccess>{out(0, DataPort, 0), out(0, ControlPort, 1),
                                                     out(50, ControlPort, 0)}));
    EXPECT_EQ(state.dataValue, 0);
    EXPECT_EQ(state.controlValue, 0);
    EXPECT_TRUE(lamps.drawings.empty());
}

TEST_F(PortOperationsTest, SendDataPulsesTheControlLinesAndShowsTheDataLast)
{
    state.dataValue = 0x11;
    state.controlValue = 0x0C;

    port.sendData(0xA5);

    EXPECT_EQ(driver.trace, (std::vector<PortAccess>{out(0, DataPort, 0xA5), out(0, ControlPort, 1),
                                                     out(50, ControlPort, 0)}));
    // The last number counts the accesses before each drawing: the control lamps follow their own
    // write, and the data lamps wait until the pulse is over.
    EXPECT_EQ(lamps.drawings, (std::vector<LampDrawing>{{Lamps::Control, 1, 0, 2},
                                                        {Lamps::Control, 0, 50, 3},
                                                        {Lamps::Data, 0xA5, 50, 3}}));
    // A send leaves the stored data and control values as they were; only a reset changes them.
    EXPECT_EQ(state.dataValue, 0x11);
    EXPECT_EQ(state.controlValue, 0x0C);
}

TEST_F(PortOperationsTest, SendDataWithEqualControlBytesStillWritesTwice)
{
    state.sendControlBefore = 6;
    state.sendControlAfter = 6;

    port.sendData(3);

    // The second write must not be dropped as redundant, and the 50 ms between them remains.
    EXPECT_EQ(driver.trace, (std::vector<PortAccess>{out(0, DataPort, 3), out(0, ControlPort, 6),
                                                     out(50, ControlPort, 6)}));
}

TEST_F(PortOperationsTest, WriteControlWritesTheWholeByte)
{
    port.writeControl(0xF3);
    port.writeData(0x80);

    EXPECT_EQ(driver.trace, (std::vector<PortAccess>{out(0, ControlPort, 0xF3), out(0, DataPort, 0x80)}));
    EXPECT_EQ(lamps.drawings, (std::vector<LampDrawing>{{Lamps::Control, 0xF3, 0, 1}, {Lamps::Data, 0x80, 0, 2}}));
}

struct StatusCase {
    uint8_t raw;
    uint8_t image;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << std::hex << "raw 0x" << int(c.raw);
}

class StatusImage : public PortFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusImage, ReadStatusStoresAndShowsTheImage)
{
    // The three low register bits must not matter.
    for (uint8_t low = 0; low < 8; ++low) {
        // Keeps the five status bits of the case and runs through all values of the other three.
        driver.rawStatus = static_cast<uint8_t>((GetParam().raw & 0xF8) | low);
        lamps.drawings.clear();

        EXPECT_EQ(port.readStatus(), GetParam().image);

        EXPECT_EQ(state.statusValue, GetParam().image);
        ASSERT_EQ(lamps.drawings.size(), 1u);
        EXPECT_EQ(lamps.drawings[0].lamps, Lamps::Status);
        EXPECT_EQ(lamps.drawings[0].value, GetParam().image);
    }
    EXPECT_EQ(driver.trace.back(), (PortAccess{0, false, StatusPort, driver.rawStatus}));
}

// The image is the raw byte with its top bit inverted, shifted right by three. Raw 0x08 becomes
// 0x88 and then 0x11; raw 0x87 becomes 0x07 and then 0.
INSTANTIATE_TEST_SUITE_P(Raw, StatusImage,
                         ::testing::Values(StatusCase{0x00, 0x10}, StatusCase{0xFF, 0x0F}, StatusCase{0x78, 0x1F},
                                           StatusCase{0x87, 0x00}, StatusCase{0x80, 0x00}, StatusCase{0x08, 0x11},
                                           StatusCase{0x40, 0x18}));

TEST_F(PortOperationsTest, ReadStatusImageNeitherStoresNorShows)
{
    state.statusValue = 0x55;
    driver.rawStatus = 0x00;

    EXPECT_EQ(port.readStatusImage(), 0x10);

    // This is the read for callers that must leave the stored status and the lamps alone.
    EXPECT_EQ(state.statusValue, 0x55);
    EXPECT_TRUE(lamps.drawings.empty());
}

} // namespace
