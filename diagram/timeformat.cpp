/*
 * Turns nanosecond counts into text and picks the spacing and labels of ruler ticks. formatTime
 * takes a unit from a magnitude and decimals from a precision, then joins whole part, trimmed
 * fraction, sign and unit. rulerTicks hands it one magnitude for the whole ruler, so that its
 * labels share a unit, and rulersAgree makes the same unit choice for two ranges without building
 * ticks. Unit names are kept as source text and translated when a string is built.
 */
#include "diagram/timeformat.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace diagram {

namespace {

constexpr int64_t kMinute = 60 * kNsPerSecond;
constexpr int64_t kHour = 60 * kMinute;

struct Unit {
    int64_t ns;
    int digits; // decimals that reach one nanosecond
    const char* name;
};

constexpr const char* kMilliseconds = QT_TRANSLATE_NOOP("diagram::TimeFormat", "мс");

// The bounds are exclusive: 999 ns stays in нс, 1000 ns is already 1 мкс. Expects a magnitude
// without sign.
Unit unitFor(int64_t magnitude)
{
    if (magnitude < kNsPerUs)
        return {1, 0, QT_TRANSLATE_NOOP("diagram::TimeFormat", "нс")};
    if (magnitude < kNsPerMs)
        return {kNsPerUs, 3, QT_TRANSLATE_NOOP("diagram::TimeFormat", "мкс")};
    if (magnitude < kNsPerSecond)
        return {kNsPerMs, 6, kMilliseconds};
    return {kNsPerSecond, 9, QT_TRANSLATE_NOOP("diagram::TimeFormat", "с")};
}

struct Scale {
    double hz;
    const char* name;
};

// The largest unit of frequency not above hz, hertz below one.
const Scale& scaleFor(double hz)
{
    // Largest first, because the search takes the first entry that fits; static, because a
    // reference into it is returned.
    static const std::array<Scale, 3> kScales{{{1e6, QT_TRANSLATE_NOOP("diagram::TimeFormat", "МГц")},
                                               {1e3, QT_TRANSLATE_NOOP("diagram::TimeFormat", "кГц")},
                                               {1, QT_TRANSLATE_NOOP("diagram::TimeFormat", "Гц")}}};
    // Stopping one short of the end makes hertz the answer when nothing fits, instead of end().
    return *std::find_if(kScales.begin(), kScales.end() - 1, [&](const Scale& s) { return hz >= s.hz; });
}

QString unitText(const char* name)
{
    return QCoreApplication::translate("diagram::TimeFormat", name);
}

// The decimals of unit that a step of precision needs: 1 for 0.5 ms in ms, 4 for 0.2 ms in s, 0 for 2 s in s.
int decimalsFor(const Unit& unit, int64_t precision)
{
    int decimals = 0;
    // For 200000 ns in seconds, 1e9 down to 1e6 leave a remainder and 1e5 does not: four decimals.
    for (int64_t place = unit.ns; decimals < unit.digits && precision % place != 0; place /= 10)
        ++decimals;
    return decimals;
}

// What picks a ruler's unit: its largest time either way.
int64_t rulerMagnitude(int64_t fromNs, int64_t toNs)
{
    return std::max(std::abs(fromNs), std::abs(toNs));
}

} // namespace

QString formatTime(int64_t ns, int64_t precisionNs, int64_t magnitudeNs)
{
    const uint64_t magnitude = ns < 0 ? uint64_t(-ns) : uint64_t(ns);
    precisionNs = std::max<int64_t>(1, precisionNs);
    // A readout to whole milliseconds says "0 мс", not "0 нс".
    const Unit unit = unitFor(magnitudeNs >= 0 ? magnitudeNs : std::max(int64_t(magnitude), precisionNs));
    const int decimals = decimalsFor(unit, precisionNs);
    QString text = QString::number(magnitude / uint64_t(unit.ns));
    // Padded before it is cut, so that leading zeros count: 1050000000 ns at a precision of 10 ms
    // leaves "050000000", cut to "05", and reads 1.05 с.
    QString fraction = QString::number(magnitude % uint64_t(unit.ns)).rightJustified(unit.digits, u'0');
    fraction.truncate(decimals);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    if (ns < 0)
        text.prepend(u'-');
    return text + u' ' + unitText(unit.name);
}

QString formatFrequency(int64_t periodNs)
{
    if (periodNs <= 0)
        return QStringLiteral("—");
    const double hz = double(kNsPerSecond) / double(periodNs);
    const Scale& scale = scaleFor(hz);
    const double value = hz / scale.hz;
    // Four significant digits from 1 to 999.9 of the unit.
    const int decimals = value >= 100 ? 1 : value >= 10 ? 2 : 3;
    return QString::number(value, 'f', decimals) + u' ' + unitText(scale.name);
}

QString formatRate(int64_t hz)
{
    const Scale& scale = scaleFor(double(hz));
    return QString::number(hz / int64_t(scale.hz)) + u' ' + unitText(scale.name);
}

QString millisecondsSuffix()
{
    return u' ' + unitText(kMilliseconds);
}

int64_t pixelPrecision(double nsPerPixel)
{
    int64_t precision = 1;
    while (double(precision * 10) <= nsPerPixel)
        precision *= 10;
    return precision;
}

int64_t rulerStep(double nsPerPixel, int minSpacing)
{
    static constexpr std::array<int64_t, 12> kLong{
        kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
        kHour,   2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   24 * kHour};
    const double wanted = nsPerPixel * minSpacing;
    // Candidates rise, so the first to fit is the smallest: 1e6 ns a pixel at 110 pixels wants
    // 1.1e8 and gets 2e8. The 30 s ceiling leaves out 50 s, so anything above 20 s goes on to the
    // table.
    for (int64_t decade = 1; decade <= 10 * kNsPerSecond; decade *= 10)
        for (int64_t factor : {1, 2, 5})
            if (double(decade * factor) >= wanted && decade * factor <= 30 * kNsPerSecond)
                return decade * factor;
    for (int64_t step : kLong)
        if (double(step) >= wanted)
            return step;
    return kLong.back();
}

std::vector<Tick> rulerTicks(int64_t fromNs, int64_t toNs, int64_t step)
{
    return rulerTicks(fromNs, toNs, step, fromNs, toNs);
}

std::vector<Tick> rulerTicks(int64_t fromNs, int64_t toNs, int64_t step, int64_t rulerFromNs, int64_t rulerToNs)
{
    std::vector<Tick> ticks;
    if (step <= 0 || toNs < fromNs)
        return ticks;
    const int64_t magnitude = rulerMagnitude(rulerFromNs, rulerToNs);
    // Division cuts toward zero, so a negative start already lands on a tick inside the range and
    // a positive one may land before it: with step 100, -250 gives -200, and 250 gives 200, moved
    // on to 300.
    int64_t first = fromNs / step * step;
    if (first < fromNs)
        first += step;
    for (int64_t t = first; t <= toNs; t += step)
        ticks.push_back({t, formatTime(t, step, magnitude)});
    return ticks;
}

bool rulersAgree(int64_t fromA, int64_t toA, int64_t fromB, int64_t toB)
{
    return unitFor(rulerMagnitude(fromA, toA)).ns == unitFor(rulerMagnitude(fromB, toB)).ns;
}

} // namespace diagram
