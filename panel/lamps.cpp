/*
 * Shows register bytes as rows of lamps and turns lamp clicks into register writes. The
 * constructor builds three strips and puts each lamp in its bit's column; the show methods give
 * the lamps new images and repaint their strip. For data and control lamps they also record in
 * MainState what is shown, and a click decides from that record. toggleLamp then changes the
 * stored register value, writes it through the driver and redraws the one lamp.
 */
#include "panel/lamps.h"

#include "panel/lamppictures.h"
#include "port/portlines.h"
#include "port/registers.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

constexpr int kStripWidth = 201;
constexpr int kStripHeight = 33;
constexpr int kLampTop = 9;

// Bit 7 stands at x = 8, every bit 24 pixels further right down to bit 0 at x = 176.
int columnOf(int bit)
{
    return 8 + (7 - bit) * 24;
}

} // namespace

IndicatorPanels::IndicatorPanels(MainState& state, QWidget* parent) : state_(state)
{
    Panel2 = makeStrip("Panel2", parent);
    Panel3 = makeStrip("Panel3", parent);
    Panel10 = makeStrip("Panel10", parent);
    // The hints are the lines' names, which the timing diagram shows too.
    const auto hint = [](int line) {
        return QCoreApplication::translate("port::PortLines", portlines::kLines[size_t(line)].hint);
    };
    // Lamp names and hints count separately: data lines are entries 0 to 7 of kLines, control and
    // status lines start at their own offsets. The names skip PaintBox13.
    for (int bit = 0; bit < 8; ++bit)
        dataLamps[bit] = makeLamp(QStringLiteral("PaintBox%1").arg(bit + 1), hint(bit), columnOf(bit), Panel2);
    for (int bit = 0; bit < 4; ++bit)
        controlLamps[bit] = makeLamp(QStringLiteral("PaintBox%1").arg(bit + 9), hint(portlines::kFirstControl + bit),
                                     columnOf(bit), Panel3);
    // Status image bit k comes from register bit k + 3, and its lamp stands in that register bit's column.
    for (int bit = 0; bit < 5; ++bit)
        statusLamps[bit] = makeLamp(QStringLiteral("PaintBox%1").arg(bit + 14), hint(portlines::kFirstStatus + bit),
                                    columnOf(bit + 3), Panel10);
}

QFrame* IndicatorPanels::makeStrip(const char* name, QWidget* parent)
{
    // The strip belongs to the parent and the lamps to their strip, so Qt deletes them. Nothing
    // here positions the strip; that is left to the caller.
    auto* strip = new QFrame(parent);
    strip->setObjectName(QString::fromLatin1(name));
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Sunken);
    strip->setFixedSize(kStripWidth, kStripHeight);
    // A child widget paints its palette's window colour only with this flag set; without it the
    // white below would not show.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Qt::white);
    strip->setPalette(palette);
    return strip;
}

PaintBox* IndicatorPanels::makeLamp(const QString& name, const QString& hint, int x, QFrame* strip)
{
    auto* lamp = new PaintBox(name, strip);
    lamp->setToolTip(hint);
    lamp->move(x, kLampTop);
    return lamp;
}

// Only replaces the lamp's image. The caller repaints the lamp or its strip, so a whole row can
// change in one paint.
void IndicatorPanels::drawLamp(PaintBox* lamp, int picture)
{
    // Strip lamps are opaque on white, like their strip; every picture has the same outline.
    const qreal ratio = lamp->devicePixelRatioF();
    QPixmap image(QSize(16, 16) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, lampPicture(picture, ratio));
    painter.end();
    lamp->image = image;
}

void IndicatorPanels::drawFirstPictures()
{
    for (PaintBox* lamp : dataLamps)
        drawLamp(lamp, RedDark);
    for (PaintBox* lamp : statusLamps)
        drawLamp(lamp, YellowDark);
}

void IndicatorPanels::showDataLamps(uint8_t value)
{
    for (int bit = 0; bit < 8; ++bit) {
        const bool lit = (value & (1u << bit)) != 0;
        drawLamp(dataLamps[bit], lit ? RedLit : RedDark);
        // The flag must change together with the picture, because dataLampClick uses it to choose
        // between setting and clearing the bit.
        state_.dataLampLit[bit] = lit;
    }
    Panel2->repaint();
}

void IndicatorPanels::showControlLamps(uint8_t value)
{
    // Bits 4 to 7 of the value have no lamp here and are ignored.
    for (int bit = 0; bit < 4; ++bit) {
        const bool lit = (value & (1u << bit)) != 0;
        drawLamp(controlLamps[bit], lit ? RedLit : RedDark);
        state_.controlLampLit[bit] = lit;
    }
    Panel3->repaint();
}

// The argument is already shifted down from the register: 0x11 lights the lamps in the columns of
// register bits 3 and 7. No lit flags are kept, since these lamps have no click method.
void IndicatorPanels::showStatusLamps(uint8_t image)
{
    for (int bit = 0; bit < 5; ++bit)
        drawLamp(statusLamps[bit], (image & (1u << bit)) ? YellowLit : YellowDark);
    Panel10->repaint();
}

void IndicatorPanels::toggleLamp(PaintBox* lamp, bool& lit, uint8_t& value, int bit, uint16_t address,
                                 PortDriver& driver)
{
    const auto mask = static_cast<uint8_t>(1u << bit);
    // The lamp decides, not the bit in value. With value 0x05 and lamp 2 lit, mask 0x04 leaves
    // 0x01 and the lamp goes dark. If the lamp is dark but its bit is already set, the value is
    // written unchanged and the lamp lights up. Both value and lit are references into MainState,
    // so the change stays there.
    value = lit ? (value & ~mask) : (value | mask);
    driver.Out32(address, value);
    lit = (value & mask) != 0;
    drawLamp(lamp, lit ? RedLit : RedDark);
    lamp->repaint();
}

void IndicatorPanels::dataLampClick(int bit, PortDriver& driver)
{
    toggleLamp(dataLamps[bit], state_.dataLampLit[bit], state_.dataValue, bit, DataPort, driver);
}

void IndicatorPanels::controlLampClick(int bit, PortDriver& driver)
{
    // The whole of controlValue is written, so its bits without a lamp go out as they are stored.
    toggleLamp(controlLamps[bit], state_.controlLampLit[bit], state_.controlValue, bit, ControlPort, driver);
}
