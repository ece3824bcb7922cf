#pragma once
// 16 x 16 signal drawings of the settings dialogs, on a transparent background.
#include <QPixmap>

// The send dialog's edge images (ImageListFront), in blue.
enum EdgeImage {
    FallingEdge = 0, // a high line dropping to low
    RisingEdge = 1,  // a low line rising to high
    NoChange = 2,    // two parallel horizontal lines
};
QPixmap edgeImage(int index, qreal devicePixelRatio);

// The generator dialog's phase marks: a positive pulse with its high part red, or a negative pulse with its
// low part red.
QPixmap pulsePicture(bool positive, qreal devicePixelRatio);
