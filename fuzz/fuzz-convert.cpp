// The number conversion of fields and script cells: any text gives a number or the error, never anything
// else, and every way of writing a number reads back as that number.
#include "platform/convert.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

void expectNumber(const QString& text, int32_t expected)
{
    if (platform::tryStrToInt(text) != std::optional<int32_t>(expected))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<int32_t> value = platform::tryStrToInt(text);
    try {
        if (platform::StrToInt(text) != value)
            std::abort();
    } catch (const platform::EConvertError& error) {
        if (value || error.message() != QStringLiteral("'%1' is not a valid integer value").arg(text))
            std::abort();
    }
    if (platform::StrToIntDef(text, -7) != value.value_or(-7))
        std::abort();

    int32_t number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    const int64_t magnitude = number < 0 ? -int64_t(number) : int64_t(number);
    const QString sign = number < 0 ? QStringLiteral("-") : QString();
    const QString hex = QString::number(magnitude, 16);
    expectNumber(QString::number(number), number);
    expectNumber(QStringLiteral("  ") + QString::number(number), number);
    expectNumber(sign + u'$' + hex.toUpper(), number);
    expectNumber(sign + QStringLiteral("0x") + hex, number);
    expectNumber(sign + u'X' + hex, number);
    return 0;
}
