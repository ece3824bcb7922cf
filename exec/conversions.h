#pragma once
// How a script cell reads as a number: converted only when its row runs.
#include <QString>
#include <cstdint>

// The whole text as a signed 32-bit integer; throws platform::EConvertError when it is none.
int32_t cellNumber(const QString& text);
// The number's low eight bits, two's complement: 256 gives 0, -1 gives 255.
uint8_t cellByte(const QString& text);
// The number, or 1 when the text holds none; never fails.
int32_t cellNumberOr1(const QString& text);
// The text without leading and trailing characters of code 32 or less.
QString cellTrimmed(const QString& text);
