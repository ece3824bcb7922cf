#pragma once
// Text to number as the program's fields and script cells read it.
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// Optional leading spaces, optional sign, then decimal digits or hex digits after "$", "x" or "0x";
// nothing after the digits; the value must fit a signed 32-bit integer.
std::optional<int32_t> tryStrToInt(const QString& text);

// As tryStrToInt, but throws EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const QString& text);

// As tryStrToInt, with a fallback.
int32_t StrToIntDef(const QString& text, int32_t fallback);

} // namespace platform
