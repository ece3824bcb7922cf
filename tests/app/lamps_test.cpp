// The lamps: the click rule of the switching lamps and what the read button shows.
#include "tests/app/windowfixture.h"

#include "port/registers.h"

#include <cstdio>
#include <string>

// PaintBox1 is bit 0 and PaintBox8 bit 7. The three clicks take the byte from 0x00 to 0x01, 0x81
// and 0x80, so a second click on a lit lamp clears its bit and keeps the others.
TEST_F(WindowTest, DataLampClickWritesTheByteAndLightsTheLamp)
{
    port->trace.clear();
    clickLamp("PaintBox1");
    EXPECT_EQ(port->writes(), (std::vector<PortAccess>{{50, true, DataPort, 0x01}}));
    EXPECT_TRUE(lit(control<PaintBox>("PaintBox1"), RedLit));
    EXPECT_EQ(form->state.dataValue, 0x01);
    clickLamp("PaintBox8");
    clickLamp("PaintBox1");
    EXPECT_EQ(port->writes().back().value, 0x80);
    EXPECT_FALSE(lit(control<PaintBox>("PaintBox1"), RedLit));
}

TEST_F(WindowTest, LampClickDecidesByWhatTheLampShows)
{
    // A dialog set the data byte but nothing was written yet: the dark lamp sets its bit, already set.
    form->state.dataValue = 0xFF;
    // Emptying the trace drops the accesses made so far, so that what follows can be compared with
    // the click's own writes.
    port->trace.clear();
    clickLamp("PaintBox3");
    // PaintBox3 is bit 2 and dark, so the click sets it: 0xFF with 0x04 set is still 0xFF.
    // Flipping the bit in the byte instead would have sent 0xFB.
    EXPECT_EQ(port->writes().back(), (PortAccess{50, true, DataPort, 0xFF}));
    EXPECT_TRUE(lit(control<PaintBox>("PaintBox3"), RedLit));
    // The other lamps were not redrawn.
    EXPECT_FALSE(lit(control<PaintBox>("PaintBox2"), RedLit));

    // The lamps show more than the data byte holds: a lit lamp clears its bit and writes the rest.
    form->port().writeData(0x03);
    // Set after the port write, so that lamps 1 and 2 are lit while the byte is 0. Clearing bit 1
    // then sends 0x00, where a flip would send 0x02. Lamp 1 stays lit although its line was
    // written 0, because a click redraws only its own lamp.
    form->state.dataValue = 0x00;
    clickLamp("PaintBox2");
    EXPECT_EQ(port->writes().back(), (PortAccess{50, true, DataPort, 0x00}));
    EXPECT_FALSE(lit(control<PaintBox>("PaintBox2"), RedLit));
    EXPECT_TRUE(lit(control<PaintBox>("PaintBox1"), RedLit));
}

TEST_F(WindowTest, ControlLampWritesTheWholeControlByte)
{
    // The upper four bits have no lamps but must survive the click: PaintBox11 sets bit 2, and
    // 0xF0 becomes 0xF4.
    form->state.controlValue = 0xF0;
    port->trace.clear();
    clickLamp("PaintBox11");
    EXPECT_EQ(port->writes(), (std::vector<PortAccess>{{50, true, ControlPort, 0xF4}}));
    EXPECT_TRUE(lit(control<PaintBox>("PaintBox11"), RedLit));
}

TEST_F(WindowTest, LampsHaveTheirHints)
{
    const std::vector<std::pair<const char*, const char*>> hints{
        {"PaintBox1", "0 bit"},     {"PaintBox8", "7 bit"}, {"PaintBox9", "-STROBE"}, {"PaintBox12", "-SLCTN IN"},
        {"PaintBox14", "-ERROR"},   {"PaintBox15", "SLCT"}, {"PaintBox17", "-ACK"},   {"PaintBox18", "BUSY"},
        {"PaintBox13", "Программирование"}, {"PaintBox19", "Ручной"}};
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(control<PaintBox>(name)->toolTip(), QString::fromUtf8(hint)) << name;
    // The data lamps stand as the digits of a binary number: bit 7 at the left, bit 0 at the
    // right.
    EXPECT_EQ(control<PaintBox>("PaintBox8")->x(), 8);
    EXPECT_EQ(control<PaintBox>("PaintBox1")->x(), 176);
    EXPECT_EQ(control<PaintBox>("PaintBox14")->x(), 104);
    EXPECT_EQ(control<PaintBox>("PaintBox18")->y(), 9);
}

// The image is register bits 3 to 7 moved down to 0 to 4, with the top one inverted. So 0x78 gives
// 0x0F after the shift and 0x1F after the inversion, while 0x87 gives 0x00. The register's low
// three bits don't count: 0xFF and 0xF8 both give 0x0F.
struct StatusCase {
    uint8_t raw;
    uint8_t image;
};

// "Raw78Image1F": the register byte read and the image it gives.
std::string nameOf(const StatusCase& c)
{
    // The longest name has 12 characters and the closing zero, which fits. GoogleTest takes only
    // letters, digits and underscores in a case name, so the two bytes are joined without any
    // other sign.
    char name[16];
    std::snprintf(name, sizeof name, "Raw%02XImage%02X", unsigned(c.raw), unsigned(c.image));
    return name;
}

void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class ReadButton : public WindowTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ReadButton, LightsExactlyTheLinesThatRead1)
{
    // The raw byte must be in place before the click, which does the reading.
    port->rawStatus = GetParam().raw;
    click("SpeedStatus");
    EXPECT_EQ(form->state.statusValue, GetParam().image);
    for (int bit = 0; bit < 5; ++bit)
        EXPECT_EQ(lit(form->lamps->statusLamps[bit], YellowLit), (GetParam().image >> bit) & 1) << bit;
}

// 0xF8 is an unconnected port with BUSY pulled low by the bench: register bit 7 reads 1.
INSTANTIATE_TEST_SUITE_P(Images, ReadButton,
                         ::testing::Values(StatusCase{0x00, 0x10}, StatusCase{0xFF, 0x0F}, StatusCase{0x78, 0x1F},
                                           StatusCase{0x87, 0x00}, StatusCase{0xF8, 0x0F}),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return nameOf(info.param); });

TEST_F(WindowTest, SendButtonPulsesTheControlLinesAndShowsTheDataLast)
{
    form->state.dataValue = 0x55;
    port->trace.clear();
    click("SpeedSendData");
    // Comparing the whole list fixes the order as well: the data is on its lines before the
    // control byte goes to 1 and back to 0. The lamps are read after the pulse, so PaintBox9 is
    // dark again and PaintBox1 shows bit 0 of 0x55.
    EXPECT_EQ(port->writes(), (std::vector<PortAccess>{
                                  {50, true, DataPort, 0x55}, {50, true, ControlPort, 1}, {100, true, ControlPort, 0}}));
    EXPECT_TRUE(lit(control<PaintBox>("PaintBox1"), RedLit));
    EXPECT_FALSE(lit(control<PaintBox>("PaintBox9"), RedLit));
    EXPECT_EQ(form->state.dataValue, 0x55);
}

TEST_F(WindowTest, SendButtonStopsAGeneratorWhoseButtonIsDown)
{
    click("SpeedGen");
    ASSERT_TRUE(form->generator().running());
    clock.advance(1000);
    click("SpeedSendData");
    EXPECT_FALSE(form->generator().running());
    EXPECT_FALSE(form->SpeedGen->isChecked());
    // Counted after the send, whose own accesses are in the trace by then. An equal count after
    // another 2000 shows that no timer of the generator is left running.
    const size_t accesses = port->trace.size();
    clock.advance(2000);
    EXPECT_EQ(port->trace.size(), accesses);
}

TEST_F(WindowTest, SendButtonLeavesAGeneratorWhoseButtonIsUp)
{
    // Started directly, the generator runs with its button up. Send goes by the button and not by
    // the generator's state, so this one keeps accessing the port.
    form->generator().startGenerator();
    ASSERT_FALSE(form->SpeedGen->isChecked());
    click("SpeedSendData");
    EXPECT_TRUE(form->generator().running());
    const size_t accesses = port->trace.size();
    clock.advance(2000);
    EXPECT_GT(port->trace.size(), accesses);
}

// Each button sends its own byte whole, in the order of the clicks. 0x1F has bits 0 to 3 set, so
// all four control lamps light, and bit 4 shows that the byte is not cut to the lamps.
TEST_F(WindowTest, SetButtonsWriteThePanelValues)
{
    form->state.dataValue = 0xA5;
    form->state.controlValue = 0x1F;
    port->trace.clear();
    click("ButSetData");
    click("SpeedSetControl");
    EXPECT_EQ(port->writes(),
              (std::vector<PortAccess>{{50, true, DataPort, 0xA5}, {50, true, ControlPort, 0x1F}}));
    // Bits 4..7 of the control byte go out but have no lamp.
    for (int bit = 0; bit < 4; ++bit)
        EXPECT_TRUE(lit(form->lamps->controlLamps[bit], RedLit)) << bit;
}
