#pragma once
// What one line of a recording did over a stretch of time, at its pin level: the readouts between the markers
// and of the pulse under the pointer. Long steady stretches are passed over by the recording's block summaries,
// so a line that seldom changes costs little however many moments lie between.
#include "port/portrecorder.h"

#include <cstdint>
#include <optional>

namespace diagram {

struct LineStats {
    int risingEdges = 0;
    int64_t highNs = 0;
    int64_t lowNs = 0; // time with the line unknown is neither
    // High time over known time, or nothing when the line was never known.
    std::optional<double> duty() const;
};

// Over [fromNs, toNs): an edge exactly at fromNs counts, one exactly at toNs does not.
LineStats measureLine(const PortRecorder& recording, int line, int64_t fromNs, int64_t toNs);

// The stretch of one level that holds ns: where it began and, when the line has changed since, where it ended and
// where the next stretch of the same level began.
struct Pulse {
    bool high = false;
    int64_t startNs = 0;
    std::optional<int64_t> endNs;
    std::optional<int64_t> nextStartNs;
    std::optional<int64_t> width() const;
    std::optional<int64_t> period() const;
};
// Nothing when the line is unknown at ns, or has not changed since it became known (no pulse to speak of).
std::optional<Pulse> pulseAt(const PortRecorder& recording, int line, int64_t ns);

} // namespace diagram
