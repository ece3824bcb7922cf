/*
 * Port accesses are folded into one lines word, and each one that moves a level is queued with its
 * time and the word before and after. The first queued change wakes the owner; takeChanges empties
 * the queue, which lets the next change wake it again.
 */
#include "control/lineevents.h"

#include "port/registers.h"

namespace control {
namespace {

// Room for a burst of accesses between two hand-outs without growing inside an access.
constexpr size_t kReservedChanges = 4096;

} // namespace

bool pinLevel(uint32_t lines, int line)
{
    return portlines::level(portlines::pinLevels(lines), line);
}

std::optional<int> lineNamed(const QString& name)
{
    for (int line = 0; line < portlines::kCount; ++line) {
        if (name == QLatin1String(portlines::kLines[size_t(line)].name))
            return line;
    }
    return std::nullopt;
}

LineEvents::LineEvents(platform::MultimediaTimers& timers, std::function<void()> wake)
    : timers_(timers), wake_(std::move(wake))
{
    changes_.reserve(kReservedChanges);
}

void LineEvents::portAccessed(uint16_t address, uint8_t value, bool write)
{
    const uint32_t before = lines_;
    const bool readBack = !write && (address == DataPort || address == ControlPort);
    portlines::take(lines_, address, value, write || readBack);
    // A register's first sighting can pass this test too; LineChange::changed then reports no
    // line.
    if (((before ^ lines_) & portlines::kLevels) == 0)
        return;
    changes_.push_back({timers_.now(), before, lines_});
    if (changes_.size() == 1)
        wake_();
}

std::vector<LineChange> LineEvents::takeChanges()
{
    std::vector<LineChange> taken;
    taken.reserve(kReservedChanges);
    // The swap leaves changes_ with the newly reserved buffer, so later accesses append without
    // allocating.
    taken.swap(changes_);
    return taken;
}

} // namespace control
