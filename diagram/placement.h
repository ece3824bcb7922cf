#pragma once
// Where the diagram window first opens: beside the main window on the main window's screen, so that neither
// hides the other when there is room for both.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace diagram {

// The top-left corner of a frame of size: right of mainFrame if it fits on the screen's available area, else
// below it, else centred on it; always kept on the screen as far as the size allows.
QPoint placeBeside(const QRect& mainFrame, const QSize& size, const QRect& available);

} // namespace diagram
