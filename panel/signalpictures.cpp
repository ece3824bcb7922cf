/*
 * Draws small signal diagrams from filled rectangles on a transparent 16 x 16 pixmap. edgeImage
 * shows a blue edge or an unchanged line, and pulsePicture a black line with a red pulse. Both
 * start from blankPicture and combine horizontal strokes from level with vertical ones from edge.
 */
#include "panel/signalpictures.h"

#include <QPainter>

namespace {

constexpr int kHigh = 3; // top row of a high level line
constexpr int kLow = 11; // top row of a low level line
constexpr int kStroke = 2;

QPixmap blankPicture(qreal devicePixelRatio)
{
    QPixmap picture(QSize(16, 16) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    return picture;
}

void level(QPainter& painter, int fromX, int toX, int y, const QColor& colour)
{
    // Both end columns are included: 1 to 8 gives a width of 8.
    painter.fillRect(fromX, y, toX - fromX + 1, kStroke, colour);
}

void edge(QPainter& painter, int x, const QColor& colour)
{
    // The height is 11 - 3 + 2 = 10, rows 3 to 12, so the stroke covers both level lines and the
    // corners close.
    painter.fillRect(x, kHigh, kStroke, kLow - kHigh + kStroke, colour);
}

} // namespace

QPixmap edgeImage(int index, qreal devicePixelRatio)
{
    QPixmap picture = blankPicture(devicePixelRatio);
    QPainter painter(&picture);
    const QColor blue(0, 0, 255);
    switch (index) {
    case FallingEdge:
        level(painter, 1, 8, kHigh, blue);
        edge(painter, 7, blue);
        level(painter, 7, 14, kLow, blue);
        break;
    case RisingEdge:
        level(painter, 1, 8, kLow, blue);
        edge(painter, 7, blue);
        level(painter, 7, 14, kHigh, blue);
        break;
    // Any other index also gets the two parallel lines, which leave open which level is kept.
    default:
        level(painter, 1, 14, kHigh, blue);
        level(painter, 1, 14, kLow, blue);
        break;
    }
    return picture;
}

QPixmap pulsePicture(bool positive, qreal devicePixelRatio)
{
    QPixmap picture = blankPicture(devicePixelRatio);
    QPainter painter(&picture);
    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    // The resting level runs at both ends; the pulse stands in the middle.
    const int rest = positive ? kLow : kHigh;
    const int pulse = positive ? kHigh : kLow;
    level(painter, 0, 4, rest, black);
    level(painter, 11, 15, rest, black);
    edge(painter, 4, black);
    edge(painter, 10, black);
    // Drawn last so that red covers black at the corners; columns 4 to 11 reach the outer sides of
    // both vertical strokes.
    level(painter, 4, 11, pulse, red);
    return picture;
}
