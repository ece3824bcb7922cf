/*
 * Turns text into signed 32-bit integers. All parsing is in tryStrToInt, which reports failure as
 * an empty optional. StrToInt turns that into an exception and StrToIntDef into the fallback, so
 * the three accept the same texts.
 */
#include "platform/convert.h"

#include "platform/errors.h"

#include <QCoreApplication>

namespace platform {

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    // A digit beyond the base fails too: "a" is 10, which decimal refuses.
    return v < base ? v : -1;
}

} // namespace

std::optional<int32_t> tryStrToInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix without digits, like "-" or "0x", fails here instead of reading as 0.
    if (i >= n)
        return std::nullopt;
    int64_t value = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Checked after each digit, so the 64-bit value cannot overflow on long input. One past
        // INT32_MAX passes for the sake of "-2147483648"; the check after the sign refuses it when
        // positive.
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t StrToInt(const QString& text)
{
    if (const auto v = tryStrToInt(text))
        return *v;
    throw EConvertError(
        QCoreApplication::translate("platform::Convert", "'%1' is not a valid integer value").arg(text));
}

int32_t StrToIntDef(const QString& text, int32_t fallback)
{
    return tryStrToInt(text).value_or(fallback);
}

} // namespace platform
