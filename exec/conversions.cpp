/*
 * Turns cell text into numbers or trimmed text for the script's rows.
 */
#include "exec/conversions.h"

#include "platform/convert.h"

int32_t cellNumber(const QString& text)
{
    return platform::StrToInt(text);
}

uint8_t cellByte(const QString& text)
{
    // The unsigned step makes the bits of a negative number well defined: -2 becomes 0xFFFFFFFE
    // and gives 254.
    return static_cast<uint8_t>(static_cast<uint32_t>(cellNumber(text)) & 0xFF);
}

int32_t cellNumberOr1(const QString& text)
{
    return platform::StrToIntDef(text, 1);
}

QString cellTrimmed(const QString& text)
{
    auto isFill = [](QChar c) { return c.unicode() <= 32; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isFill(text[begin]))
        ++begin;
    // begin bounds this loop, so an all-blank text gives an empty one.
    while (end > begin && isFill(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}
