/*
 * Draws a marker at an x the caller has worked out; its time is not read.
 */
#include "diagram/marker.h"

#include <QPainter>

namespace diagram {

void Marker::paint(QPainter& painter, int x, int rulerHeight, int bottom) const
{
    painter.setPen(colour_);
    painter.drawLine(x, 0, x, bottom);
    painter.drawText(x + 3, rulerHeight - 4, name_);
}

} // namespace diagram
