/*
 * Paints round lamp pictures in code and keeps them for reuse. lampPicture looks up index and
 * pixel ratio in a static map and calls drawLamp only for a missing entry. drawLamp layers ring,
 * light dots and glass with one painter, in 16 x 16 logical units whatever the ratio. The map has
 * no lock, so calls belong on the GUI thread, as QPixmap work does.
 */
#include "panel/lamppictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <map>
#include <utility>

namespace {

struct LampColours {
    QColor dark;  // the unlit glass
    QColor lit;   // the glowing glass
    QColor glow;  // the hot centre of a lit lamp
};

const LampColours& coloursOf(int index)
{
    static const LampColours red{QColor(110, 18, 14), QColor(240, 40, 24), QColor(255, 224, 200)};
    static const LampColours green{QColor(16, 84, 22), QColor(40, 210, 50), QColor(220, 255, 210)};
    static const LampColours yellow{QColor(118, 96, 0), QColor(250, 214, 20), QColor(255, 255, 214)};
    // The dark and lit pictures of a colour are neighbours, so halving drops the lit bit: 2 and 3
    // both give 1, green. Indexes 4 and 5 reach the default.
    switch (index / 2) {
    case 0:
        return red;
    case 1:
        return green;
    default:
        return yellow;
    }
}

constexpr QPointF kCentre(8.0, 8.0);
constexpr qreal kRingRadius = 7.5;
constexpr qreal kGlassRadius = 5.0;

void drawRing(QPainter& painter)
{
    // Lit from the top left, like the buttons around it.
    QLinearGradient metal(QPointF(2, 2), QPointF(14, 14));
    metal.setColorAt(0.0, QColor(232, 232, 232));
    metal.setColorAt(1.0, QColor(112, 112, 112));
    painter.setPen(QPen(QColor(96, 96, 96), 0.8));
    painter.setBrush(metal);
    // 0.4 is half the pen width, so the outline's outer edge falls exactly on kRingRadius.
    painter.drawEllipse(kCentre, kRingRadius - 0.4, kRingRadius - 0.4);
}

void drawGlass(QPainter& painter, const LampColours& colours, bool lit)
{
    // The focal point of unlit glass sits up and left of the centre, which makes the lighter stop
    // look like a reflection; lit glass glows from its middle.
    QRadialGradient glass(kCentre, kGlassRadius, lit ? kCentre : QPointF(6.5, 6.5));
    if (lit) {
        glass.setColorAt(0.0, colours.glow);
        glass.setColorAt(0.45, colours.lit);
        glass.setColorAt(1.0, colours.lit.darker(125));
    } else {
        glass.setColorAt(0.0, colours.dark.lighter(170));
        glass.setColorAt(0.5, colours.dark);
        glass.setColorAt(1.0, colours.dark.darker(150));
    }
    painter.setPen(QPen(QColor(70, 70, 70), 0.6));
    painter.setBrush(glass);
    painter.drawEllipse(kCentre, kGlassRadius, kGlassRadius);
}

void drawGlowDots(QPainter& painter, const LampColours& colours)
{
    // The bright dotted ring: the light shining through the rim.
    QPen dots(colours.lit.lighter(130), 1.1, Qt::CustomDashLine, Qt::RoundCap);
    // Dash lengths count in pen widths. With round caps the 0.01 dash becomes a dot about 1.1
    // units across, and the next one starts 2.21 x 1.1, about 2.4 units, further on.
    dots.setDashPattern({0.01, 2.2});
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(kCentre, 6.3, 6.3);
}

QPixmap drawLamp(int index, qreal devicePixelRatio)
{
    QPixmap picture(QSize(16, 16) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const LampColours& colours = coloursOf(index);
    const bool lit = index % 2 == 1;
    // The ring is a filled disc, so it has to come first; drawn later it would hide the dots and
    // the glass.
    drawRing(painter);
    if (lit)
        drawGlowDots(painter, colours);
    drawGlass(painter, colours, lit);
    return picture;
}

} // namespace

QPixmap lampPicture(int index, qreal devicePixelRatio)
{
    // Bad arguments give a null pixmap and return before the cache, so no entry is stored for
    // them.
    if (index < RedDark || index > YellowLit || devicePixelRatio <= 0)
        return QPixmap();
    // Drawn once per picture and screen scale; the lamps redraw often.
    static std::map<std::pair<int, qreal>, QPixmap> cache;
    const auto key = std::make_pair(index, devicePixelRatio);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, drawLamp(index, devicePixelRatio)).first;
    return found->second;
}
