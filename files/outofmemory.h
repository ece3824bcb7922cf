#pragma once
// Running out of memory while a file is opened, saved or exported fails that one operation with a message
// naming it; nothing is changed, and the program goes on.
#include <QString>

namespace files {

// The reason, after the text of what failed.
inline const QString kOutOfMemory = QStringLiteral("out of memory");

} // namespace files
