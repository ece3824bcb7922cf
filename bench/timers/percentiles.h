#pragma once
// Order statistics of a set of timing samples, and how the benchmarks report figures over several runs.
#include "platform/clockwait.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

using platform::monotonicNowNs;

class Samples {
public:
    explicit Samples(std::vector<int64_t> ns) : sorted_(std::move(ns)) { std::sort(sorted_.begin(), sorted_.end()); }

    bool empty() const { return sorted_.empty(); }
    size_t size() const { return sorted_.size(); }
    // The nearest-rank percentile, in ns.
    int64_t percentile(double p) const
    {
        const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * double(sorted_.size())));
        return sorted_[std::clamp<size_t>(rank, 1, sorted_.size()) - 1];
    }
    int64_t max() const { return sorted_.back(); }
    size_t countAbove(int64_t ns) const
    {
        return static_cast<size_t>(sorted_.end() - std::upper_bound(sorted_.begin(), sorted_.end(), ns));
    }

private:
    std::vector<int64_t> sorted_;
};

inline double us(int64_t ns)
{
    return double(ns) / 1000.0;
}

// Every benchmark runs its measurement this many times (or turns) at least and shows the spread, never one run.
constexpr int kRuns = 5;

// "min / median / max" of one figure over the runs.
inline std::string spread(std::vector<double> runs, const char* format = "%.1f")
{
    if (runs.empty())
        return "-";
    std::sort(runs.begin(), runs.end());
    const auto one = [&](double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    return one(runs.front()) + " / " + one(runs[(runs.size() - 1) / 2]) + " / " + one(runs.back());
}

// The machine's load averages over 1, 5 and 15 minutes and its running/all tasks, as /proc/loadavg has them.
inline std::string machineLoad()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen, tasks;
    if (!(file >> one >> five >> fifteen >> tasks))
        return "load unknown";
    return "load " + one + " " + five + " " + fifteen + " (" + tasks + " tasks running/all)";
}

// "--name N" from the command line, or the fallback.
inline long optionValue(int argc, char** argv, const std::string& name, long fallback)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != name)
            continue;
        const char* text = i + 1 < argc ? argv[i + 1] : "";
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end == text || *end != '\0' || value <= 0) {
            std::fprintf(stderr, "%s needs a positive whole number, not \"%s\"\n", name.c_str(), text);
            std::exit(2);
        }
        return value;
    }
    return fallback;
}

} // namespace bench
