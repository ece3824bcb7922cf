#pragma once
// The designed font of every window: "MS Sans Serif" 8 pt, or a sans-serif stand-in where it is missing.
#include <QFont>

namespace platform {

inline QFont designedFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace platform
