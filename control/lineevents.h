#pragma once
// Watches the session's port accesses for the subscriptions: every change of the seventeen lines, stamped on
// the timers' clock, kept in order until the server hands it out.
#include "platform/timers.h"
#include "port/portlines.h"
#include "port/portobserver.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace control {

struct LineChange {
    int64_t tNs;
    uint32_t before; // the lines word before the access and after it
    uint32_t after;
    // A line changed when it was known before and its level moved; a register seen for the first time
    // changes nothing anyone saw.
    bool changed(int line) const
    {
        return portlines::known(before, line) && portlines::level(before ^ after, line);
    }
};

// The level on the connector: the register bit, turned over where the port inverts it.
bool pinLevel(uint32_t lines, int line);
// The line's index for its name (D0 ... BUSY).
std::optional<int> lineNamed(const QString& name);

class LineEvents final : public PortObserver {
public:
    // wake is called when a change comes in and none was waiting, for the owner to hand them out soon.
    LineEvents(platform::MultimediaTimers& timers, std::function<void()> wake);

    // Writes, and reads of any register (an output register reads back what it holds), are taken in.
    void portAccessed(uint16_t address, uint8_t value, bool write) override;
    // The changes since the last call, oldest first.
    std::vector<LineChange> takeChanges();
    bool hasChanges() const { return !changes_.empty(); }
    // The lines as last seen; a register not seen yet is not known (portlines::known).
    uint32_t lines() const { return lines_; }

private:
    platform::MultimediaTimers& timers_;
    std::function<void()> wake_;
    uint32_t lines_ = 0;
    std::vector<LineChange> changes_;
};

} // namespace control
