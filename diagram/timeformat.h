#pragma once
// Times as the diagram writes them, and the ruler's steps.
#include <QString>

#include <cstdint>
#include <vector>

namespace diagram {

// A span of time, exact to the nanosecond, in the largest unit under it: "50 мс", "1.25 с", "12.5 мкс",
// "1 ч 02 мин 05 с".
QString formatDuration(int64_t ns);

// The ruler: a tick every step, labelled in one unit for the whole ruler, with as many decimals as the step needs.
struct Tick {
    int64_t ns;
    QString label;
};
// The nice step (1, 2, 5 times a power of ten; minutes and hours above a minute) that keeps ticks at least
// minSpacing pixels apart.
int64_t rulerStep(double nsPerPixel, int minSpacing);
std::vector<Tick> rulerTicks(int64_t fromNs, int64_t toNs, int64_t step);

} // namespace diagram
