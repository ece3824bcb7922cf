#include "diagram/measure.h"

#include "port/portlines.h"

#include <algorithm>

namespace diagram {

namespace {

constexpr int kUnknown = 2;
// Moments looked at one by one before the search jumps: a busy line changes within them.
constexpr uint64_t kLinearSteps = 32;

int valueOf(uint32_t lines, int line)
{
    return portlines::known(lines, line) ? int(portlines::level(portlines::pinLevels(lines), line)) : kUnknown;
}

class LineWalk {
public:
    LineWalk(const PortRecorder& recording, int line) : recording_(recording), line_(line) {}

    int valueAt(uint64_t index) const { return valueOf(recording_.linesAt(index), line_); }
    // The value just before ns: that of the last moment before it, unknown before the first.
    int valueBefore(uint64_t index) const { return index > recording_.first() ? valueAt(index - 1) : kUnknown; }

    // The first index in [from, end) whose value is not value, or end.
    uint64_t nextChange(uint64_t from, uint64_t end, int value) const
    {
        for (uint64_t i = from; i < end && i < from + kLinearSteps; ++i)
            if (valueAt(i) != value)
                return i;
        uint64_t steadyTo = std::min(end, from + kLinearSteps); // [from, steadyTo) holds value
        for (uint64_t step = kLinearSteps; steadyTo < end; step *= 2) {
            const uint64_t probe = std::min(end, steadyTo + step);
            if (!steady(steadyTo, probe, value))
                return firstChange(steadyTo, probe, value);
            steadyTo = probe;
        }
        return end;
    }

    // The last index in [first, to) whose value is not value, plus one; first when there is none.
    uint64_t runStart(uint64_t to, int value) const
    {
        const uint64_t first = recording_.first();
        uint64_t steadyFrom = to; // [steadyFrom, to) holds value
        for (uint64_t step = 1; steadyFrom > first; step *= 2) {
            const uint64_t probe = steadyFrom - std::min(step, steadyFrom - first);
            if (!steady(probe, steadyFrom, value)) {
                // The change is in [probe, steadyFrom): find the last index there that differs.
                uint64_t low = probe, high = steadyFrom; // !steady(low, high), steady(high, steadyFrom)
                while (high - low > 1) {
                    const uint64_t middle = low + (high - low) / 2;
                    (steady(middle, high, value) ? high : low) = middle;
                }
                return high;
            }
            steadyFrom = probe;
        }
        return first;
    }

private:
    // Every moment in [from, to) (not empty) has value.
    bool steady(uint64_t from, uint64_t to, int value) const
    {
        const PortRecorder::Span span = recording_.span(from, to);
        const uint32_t known = portlines::knownFlag(line_);
        if (value == kUnknown)
            return (span.any & known) == 0;
        if ((span.all & known) == 0)
            return false;
        const bool bit = bool(value) != bool(portlines::kInvertedOnPins >> line_ & 1u);
        return portlines::level(span.all, line_) == bit && portlines::level(span.any, line_) == bit;
    }
    // The first index in [from, to) whose value differs, knowing that one does.
    uint64_t firstChange(uint64_t from, uint64_t to, int value) const
    {
        uint64_t low = from, high = to; // steady(from, low) (empty at first), !steady(from, high)
        while (high - low > 1) {
            const uint64_t middle = low + (high - low) / 2;
            (steady(from, middle, value) ? low : high) = middle;
        }
        return high - 1;
    }

    const PortRecorder& recording_;
    int line_;
};

} // namespace

std::optional<double> LineStats::duty() const
{
    if (highNs + lowNs <= 0)
        return std::nullopt;
    return double(highNs) / double(highNs + lowNs);
}

LineStats measureLine(const PortRecorder& recording, int line, int64_t fromNs, int64_t toNs)
{
    LineStats stats;
    if (toNs <= fromNs)
        return stats;
    const LineWalk walk(recording, line);
    uint64_t index = recording.lowerBound(fromNs);
    const uint64_t end = recording.lowerBound(toNs);
    int value = walk.valueBefore(index);
    int64_t since = fromNs;
    for (;;) {
        const uint64_t change = walk.nextChange(index, end, value);
        const int64_t until = change < end ? recording.timeAt(change) : toNs;
        if (value == 1)
            stats.highNs += until - since;
        else if (value == 0)
            stats.lowNs += until - since;
        if (change >= end)
            return stats;
        const int next = walk.valueAt(change);
        stats.risingEdges += value == 0 && next == 1;
        value = next;
        since = until;
        index = change + 1;
    }
}

std::optional<int64_t> Pulse::width() const
{
    return endNs ? std::optional<int64_t>(*endNs - startNs) : std::nullopt;
}

std::optional<int64_t> Pulse::period() const
{
    return nextStartNs ? std::optional<int64_t>(*nextStartNs - startNs) : std::nullopt;
}

std::optional<Pulse> pulseAt(const PortRecorder& recording, int line, int64_t ns)
{
    const LineWalk walk(recording, line);
    const uint64_t after = recording.lowerBound(ns + 1);
    const int value = walk.valueBefore(after);
    if (value == kUnknown)
        return std::nullopt;
    const uint64_t start = walk.runStart(after, value);
    if (walk.valueBefore(start) == kUnknown)
        return std::nullopt; // the level it was first seen at: no edge began it
    Pulse pulse{value == 1, recording.timeAt(start), std::nullopt, std::nullopt};
    const uint64_t end = walk.nextChange(after, recording.end(), value);
    if (end < recording.end()) {
        pulse.endNs = recording.timeAt(end);
        const uint64_t next = walk.nextChange(end + 1, recording.end(), walk.valueAt(end));
        if (next < recording.end() && walk.valueAt(next) == value)
            pulse.nextStartNs = recording.timeAt(next);
    }
    return pulse;
}

} // namespace diagram
