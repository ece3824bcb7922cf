#pragma once
// A trigger: a condition on one line or on the data byte, looked for in the moments of a recording as they come.
// It only steers the view; the recording never stops for it. Levels are the pins'.
#include "port/portrecorder.h"

#include <cstdint>
#include <vector>

namespace diagram {

struct TriggerCondition {
    // Values of the dialog's kind list, in its order.
    enum class Kind {
        Rising,
        Falling,
        EitherEdge,
        PulseShorter, // a stretch of one level between two edges, shorter than widthNs: matches at its end
        PulseLonger,
        DataEquals, // the data byte under mask becomes value
    };
    Kind kind = Kind::Rising;
    int line = 0;
    int64_t widthNs = 0;
    uint8_t value = 0;
    uint8_t mask = 0xFF;
};

// "однократно": stop at the first match; "обычный": jump to every match. The view keeps share of itself before it.
struct TriggerSettings {
    enum class Mode { Single, Normal };
    TriggerCondition condition;
    Mode mode = Mode::Single;
    int sharePercent = 10;
};

// Looks through moments in time order, from where it stopped the last time.
class TriggerScan {
public:
    // Looks at the moments from index from on.
    TriggerScan(const TriggerCondition& condition, uint64_t from) : condition_(condition), next_(from) {}

    // The times of the matches among the moments before to that it has not seen yet; moments that fell off
    // before it saw them are skipped.
    std::vector<int64_t> scan(const PortRecorder& recording, uint64_t to);

private:
    // One moment: true when its lines (the recording's word) at ns make a match.
    bool take(int64_t ns, uint32_t lines);

    TriggerCondition condition_;
    uint64_t next_;
    bool started_ = false;
    uint32_t last_ = 0; // pin levels of the last moment
    int64_t levelSince_ = -1; // when the line took its level, -1 while no edge has been seen
};

} // namespace diagram
