#pragma once
// Times as the diagram writes them, everywhere: the ruler, the cursor, the markers and the measurements.
#include <QString>

#include <cstdint>
#include <vector>

namespace diagram {

inline constexpr int64_t kNsPerUs = 1'000;
inline constexpr int64_t kNsPerMs = 1'000'000;
inline constexpr int64_t kNsPerSecond = 1'000'000'000;

// ns in SI units ("нс", "мкс", "мс", "с"; through translation): the unit is the largest one not above
// magnitudeNs (when not given, |ns| or the precision, whichever is larger), and the decimals are those that a step of precisionNs needs, without
// trailing zeros; digits finer than the precision are cut off. "50 мс", "1.25 с", "613.5 с", "12.5 мкс".
QString formatTime(int64_t ns, int64_t precisionNs = 1, int64_t magnitudeNs = -1);

// 1 / periodNs with four significant digits in "Гц", "кГц" or "МГц": "1.000 кГц", "12.50 Гц".
QString formatFrequency(int64_t periodNs);
// A round rate in the largest unit not above it: "10 кГц", "1 МГц".
QString formatRate(int64_t hz);
// " мс", for a field that holds whole milliseconds.
QString millisecondsSuffix();

// The precision a readout has when one pixel covers nsPerPixel: the largest power of ten not above it.
int64_t pixelPrecision(double nsPerPixel);

// The ruler: a tick every step, labelled in one unit for the whole ruler, with as many decimals as the step needs.
struct Tick {
    int64_t ns;
    QString label;
};
// The nice step (1, 2, 5 times a power of ten; minutes and hours above a minute) that keeps ticks at least
// minSpacing pixels apart.
int64_t rulerStep(double nsPerPixel, int minSpacing);
std::vector<Tick> rulerTicks(int64_t fromNs, int64_t toNs, int64_t step);
// Those of the ruler over rulerFromNs..rulerToNs that fall from fromNs to toNs, in the whole ruler's unit.
std::vector<Tick> rulerTicks(int64_t fromNs, int64_t toNs, int64_t step, int64_t rulerFromNs, int64_t rulerToNs);
// Whether the rulers over fromA..toA and fromB..toB label a tick they share alike: they write it in one unit.
bool rulersAgree(int64_t fromA, int64_t toA, int64_t fromB, int64_t toB);

} // namespace diagram
