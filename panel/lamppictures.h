#pragma once
// The six lamp pictures of ImageList1: circular lamps in a grey ring, 16 x 16 with transparency.
#include <QPixmap>

enum LampPicture {
    RedDark = 0,
    RedLit = 1,
    GreenDark = 2,
    GreenLit = 3,
    YellowDark = 4,
    YellowLit = 5,
};

// Drawn at the given device pixel ratio, so the lamps stay sharp on a 2x screen.
QPixmap lampPicture(int index, qreal devicePixelRatio = 1.0);
