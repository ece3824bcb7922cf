/*
 * Compares the pin levels of each moment with those of the moment before and collects the times
 * where the condition comes true. The position, the last levels and the last edge's time stay
 * between calls of scan, so an edge or pulse split across two calls is still found.
 */
#include "diagram/trigger.h"

#include "port/portlines.h"

#include <algorithm>

namespace diagram {

std::vector<int64_t> TriggerScan::scan(const PortRecorder& recording, uint64_t to)
{
    std::vector<int64_t> matches;
    for (uint64_t i = std::max(next_, recording.first()); i < to; ++i)
        if (take(recording.timeAt(i), recording.linesAt(i)))
            matches.push_back(recording.timeAt(i));
    // A smaller to than last time must not move the position back, or moments would be taken
    // twice.
    next_ = std::max(next_, to);
    return matches;
}

bool TriggerScan::take(int64_t ns, uint32_t word)
{
    using Kind = TriggerCondition::Kind;
    const uint32_t lines = portlines::pinLevels(word);
    const uint32_t before = last_;
    const bool wasStarted = started_;
    last_ = lines;
    started_ = true;
    if (condition_.kind == Kind::DataEquals) {
        const auto matches = [&](uint32_t l) {
            return (l & portlines::kDataKnown) && (portlines::dataByte(l) & condition_.mask) == (condition_.value & condition_.mask);
        };
        // Matches only on becoming equal: with mask F0 and value 35, 3A after 25 matches, 3B after
        // 3A does not.
        return matches(lines) && !(wasStarted && matches(before));
    }
    const int line = condition_.line;
    // An edge needs the level on both sides known.
    if (!wasStarted || !portlines::known(before, line) || !portlines::known(lines, line))
        return false;
    const bool was = portlines::level(before, line);
    const bool is = portlines::level(lines, line);
    if (was == is)
        return false;
    // The previous edge's time is needed after levelSince_ moves on: edges at 100 and 400 ns give
    // a pulse of 300, and a width of exactly 300 is neither shorter nor longer.
    const int64_t since = levelSince_;
    levelSince_ = ns;
    switch (condition_.kind) {
    case Kind::Rising:
        return is;
    case Kind::Falling:
        return !is;
    case Kind::EitherEdge:
        return true;
    case Kind::PulseShorter:
        return since >= 0 && ns - since < condition_.widthNs;
    case Kind::PulseLonger:
        return since >= 0 && ns - since > condition_.widthNs;
    case Kind::DataEquals:
        break;
    }
    return false;
}

} // namespace diagram
