#pragma once
// The desktop timer's interval clamp, a table shared by the real and the virtual window timers.
#include <cstdint>
#include <ostream>

struct ClampCase {
    uint32_t requestedMs;
    uint32_t effectiveMs;
};

inline void PrintTo(const ClampCase& c, std::ostream* out)
{
    *out << c.requestedMs << "ms";
}
