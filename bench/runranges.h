#pragma once
// A statistic over several turns of one long run, for spread() to show as its minimum, median and maximum.
#include "bench/timers/percentiles.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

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

} // namespace bench
