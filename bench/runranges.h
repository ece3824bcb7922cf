#pragma once
// Figures that hold on every run: a statistic over several runs as its minimum, median and maximum, and the
// machine's load beside it.
#include "bench/timers/percentiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace bench {

struct Range {
    double min;
    double median;
    double max;
};

inline Range rangeOf(std::vector<double> values)
{
    if (values.empty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// A percentile of each of `turns` consecutive parts of the samples, in us: one long run as several.
inline std::vector<double> percentilePerTurn(const std::vector<int64_t>& samples, size_t turns, double percentile)
{
    std::vector<double> figures;
    const size_t each = std::max<size_t>(1, samples.size() / turns);
    for (size_t turn = 0; turn < turns && (turn + 1) * each <= samples.size(); ++turn) {
        const auto from = samples.begin() + static_cast<std::ptrdiff_t>(turn * each);
        figures.push_back(us(Samples(std::vector<int64_t>(from, from + static_cast<std::ptrdiff_t>(each))).percentile(percentile)));
    }
    return figures;
}

// "min / median / max" with the unit after each.
inline void printRange(const char* format, const Range& range, const char* unit)
{
    std::printf(format, range.min, unit);
    std::printf(" / ");
    std::printf(format, range.median, unit);
    std::printf(" / ");
    std::printf(format, range.max, unit);
}

// The load averages over 1, 5 and 15 minutes, as the kernel reports them.
inline void printLoad(const char* when)
{
    double load[3] = {0, 0, 0};
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
            load[0] = load[1] = load[2] = -1;
        std::fclose(file);
    }
    std::printf("load %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

} // namespace bench
