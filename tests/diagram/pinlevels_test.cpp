// The diagram shows each line at its level on the connector: control bits 0, 1 and 3 and status bit 7 are
// inverted on their pins, the rest are not.
#include "port/portlines.h"
#include "tests/diagram/diagramfixture.h"

#include <QImage>

namespace {

using diagram::TraceView;

struct Polarity {
    const char* name;
    uint16_t address;
    uint8_t bitSet;  // the register value with the line's bit set
    bool pinHigh;    // the pin's level then
};

void PrintTo(const Polarity& p, std::ostream* out)
{
    *out << p.name;
}

class PinLevel : public DiagramTest, public ::testing::WithParamInterface<Polarity> {};

TEST_P(PinLevel, IsTheRegisterBitOrItsInversionAsOnTheConnector)
{
    const Polarity& p = GetParam();
    const int line = int(std::find_if(portlines::kLines.begin(), portlines::kLines.end(),
                                      [&](const portlines::Line& l) { return std::string(l.name) == p.name; })
                         - portlines::kLines.begin());
    ASSERT_LT(line, portlines::kCount);
    auto access = [&](uint8_t value) {
        if (p.address == StatusPort)
            recorder.portAccessed(StatusPort, value, false);
        else
            out(p.address, value);
    };
    access(p.bitSet);
    advanceMs(10);
    access(0);
    advanceMs(10);
    EXPECT_EQ(portlines::level(view->linesAt(5 * kMs), line), p.pinHigh);
    EXPECT_EQ(portlines::level(view->linesAt(15 * kMs), line), !p.pinHigh);

    // The row is drawn at that level, under the pin's name.
    showFrom(0, 0.1e6);
    const QImage image = view->grab().toImage();
    const int high = TraceView::kRulerHeight + (line + 1) * TraceView::kRowHeight + 4;
    const int low = TraceView::kRulerHeight + (line + 2) * TraceView::kRowHeight - 4;
    const QRgb background = image.pixel(view->width() - 2, low);
    const int x = view->xOfTime(5 * kMs);
    EXPECT_NE(image.pixel(x, p.pinHigh ? high : low), background);
    EXPECT_EQ(image.pixel(x, p.pinHigh ? low : high), background);
}

INSTANTIATE_TEST_SUITE_P(
    Diagram, PinLevel,
    ::testing::Values(Polarity{"D0", DataPort, 0x01, true}, Polarity{"D7", DataPort, 0x80, true},
                      Polarity{"nSTROBE", ControlPort, 0x01, false}, Polarity{"nAUTOFD", ControlPort, 0x02, false},
                      Polarity{"nINIT", ControlPort, 0x04, true}, Polarity{"nSLCTIN", ControlPort, 0x08, false},
                      Polarity{"nERROR", StatusPort, 0x08, true}, Polarity{"SLCT", StatusPort, 0x10, true},
                      Polarity{"PE", StatusPort, 0x20, true}, Polarity{"nACK", StatusPort, 0x40, true},
                      Polarity{"BUSY", StatusPort, 0x80, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A send pulse raises the STROBE bit for 50 ms: on the connector nSTROBE goes low for those 50 ms.
TEST_F(DiagramTest, AStrobePulseReadsAsNStrobeLowForFiftyMilliseconds)
{
    out(ControlPort, 0x00);
    advanceMs(100);
    out(ControlPort, 0x01);
    advanceMs(50);
    out(ControlPort, 0x00);
    advanceMs(100);
    const int strobe = portlines::kFirstControl;
    EXPECT_TRUE(portlines::level(view->linesAt(100 * kMs - 1), strobe));
    EXPECT_FALSE(portlines::level(view->linesAt(100 * kMs), strobe));
    EXPECT_FALSE(portlines::level(view->linesAt(150 * kMs - 1), strobe));
    EXPECT_TRUE(portlines::level(view->linesAt(150 * kMs), strobe));
    showFrom(0, 0.5e6);
    mouse(QEvent::MouseMove, view->xOfTime(120 * kMs), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(portlines::level(view->linesAt(*view->cursorNs()), strobe));
}

} // namespace
