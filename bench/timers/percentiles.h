#pragma once
// Order statistics of a set of timing samples, shared by the timing benchmarks.
#include "platform/clockwait.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
