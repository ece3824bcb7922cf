#include "diagram/placement.h"

#include <algorithm>

namespace diagram {

namespace {

// The one coordinate kept inside [low, high - length], or at low when it is longer than that.
int within(int at, int length, int low, int high)
{
    return std::max(low, std::min(at, high - length));
}

} // namespace

QPoint placeBeside(const QRect& mainFrame, const QSize& size, const QRect& available)
{
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    const int besideX = mainFrame.x() + mainFrame.width();
    if (besideX + size.width() <= right)
        return {besideX, within(mainFrame.y(), size.height(), available.y(), bottom)};
    const int belowY = mainFrame.y() + mainFrame.height();
    if (belowY + size.height() <= bottom)
        return {within(mainFrame.x(), size.width(), available.x(), right), belowY};
    const QPoint centre = mainFrame.center();
    return {within(centre.x() - size.width() / 2, size.width(), available.x(), right),
            within(centre.y() - size.height() / 2, size.height(), available.y(), bottom)};
}

} // namespace diagram
