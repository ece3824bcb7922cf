#include "diagram/timeformat.h"

#include <array>
#include <cmath>

namespace diagram {

namespace {

constexpr int64_t kMicro = 1'000;
constexpr int64_t kMilli = 1'000'000;
constexpr int64_t kSecond = 1'000'000'000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;

struct Unit {
    int64_t ns;
    const char16_t* name;
};

Unit unitFor(int64_t magnitude)
{
    if (magnitude < kMicro)
        return {1, u"нс"};
    if (magnitude < kMilli)
        return {kMicro, u"мкс"};
    if (magnitude < kSecond)
        return {kMilli, u"мс"};
    return {kSecond, u"с"};
}

// value / unit with exactly the decimals it needs, at most those of the unit (so nothing is rounded away).
QString inUnit(int64_t value, int64_t unit, int maxDecimals)
{
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? uint64_t(-value) : uint64_t(value);
    QString text = QString::number(magnitude / uint64_t(unit));
    QString fraction = QString::number(magnitude % uint64_t(unit)).rightJustified(int(std::log10(double(unit)) + 0.5), u'0');
    fraction.truncate(maxDecimals);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative ? u'-' + text : text;
}

QString clock(int64_t ns)
{
    const int64_t seconds = ns / kSecond;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDuration(int64_t ns)
{
    const int64_t magnitude = ns < 0 ? -ns : ns;
    if (magnitude >= kMinute) {
        const int64_t hours = magnitude / kHour;
        const int64_t minutes = magnitude / kMinute % 60;
        QString text = (ns < 0 ? QStringLiteral("-") : QString())
                       + (hours > 0 ? QStringLiteral("%1 ч %2 мин").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'))
                                    : QStringLiteral("%1 мин").arg(minutes));
        const int64_t rest = magnitude % kMinute;
        return rest == 0 ? text : text + u' ' + inUnit(rest, kSecond, 9) + QStringLiteral(" с");
    }
    const Unit unit = unitFor(magnitude);
    return inUnit(ns, unit.ns, 9) + u' ' + QString::fromUtf16(unit.name);
}

int64_t rulerStep(double nsPerPixel, int minSpacing)
{
    static constexpr std::array<int64_t, 12> kLong{
        kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
        kHour,   2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   24 * kHour};
    const double wanted = nsPerPixel * minSpacing;
    for (int64_t decade = 1; decade <= 10 * kSecond; decade *= 10)
        for (int64_t factor : {1, 2, 5})
            if (double(decade * factor) >= wanted && decade * factor <= 30 * kSecond)
                return decade * factor;
    for (int64_t step : kLong)
        if (double(step) >= wanted)
            return step;
    return kLong.back();
}

std::vector<Tick> rulerTicks(int64_t fromNs, int64_t toNs, int64_t step)
{
    std::vector<Tick> ticks;
    if (step <= 0 || toNs < fromNs)
        return ticks;
    const Unit unit = unitFor(std::max(std::abs(fromNs), std::abs(toNs)));
    const int decimals = step >= unit.ns ? 0 : int(std::ceil(std::log10(double(unit.ns) / double(step)) - 1e-9));
    int64_t first = fromNs / step * step;
    if (first < fromNs)
        first += step;
    for (int64_t t = first; t <= toNs; t += step) {
        const QString label = step >= kMinute ? clock(t) : inUnit(t, unit.ns, decimals) + u' ' + QString::fromUtf16(unit.name);
        ticks.push_back({t, label});
    }
    return ticks;
}

} // namespace diagram
