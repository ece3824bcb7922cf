#pragma once
// Text in the Windows-1251 code page, the encoding of script files.
#include <QByteArray>
#include <QString>

namespace platform {

// Every byte has a character, so decoding then encoding gives the same bytes back.
QString fromCp1251(QByteArrayView bytes);

// A character the code page lacks becomes '?' (a pair of surrogates counts as one character).
QByteArray toCp1251(QStringView text);

} // namespace platform
