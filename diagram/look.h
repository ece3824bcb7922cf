#pragma once
// How the diagram looks: its rows and colours, shared by the trace image and the view that shows it.
#include "port/portlines.h"

#include <QColor>

#include <array>

namespace diagram::look {

inline constexpr int kRowHeight = 20;
inline constexpr int kRowCount = 18; // the data bus, then the seventeen lines
// How far a level's stroke stays from its row's top and bottom.
inline constexpr int kLevelInset = 4;

inline const QColor kBackground(20, 24, 28);
inline const QColor kGrid(48, 54, 60);
inline const QColor kText(210, 214, 218);
inline const QColor kUnknownText(120, 126, 132);
inline const std::array<QColor, 3> kGroupColours{QColor(90, 220, 120), QColor(250, 180, 60), QColor(100, 170, 250)};

inline QColor lineColour(int line)
{
    return kGroupColours[line < portlines::kFirstControl ? 0 : line < portlines::kFirstStatus ? 1 : 2];
}

} // namespace diagram::look
