#pragma once
// The state file mapped and reached without a lock: the registers changed by compare-and-swap, each access
// recorded in the slot its number picks. Every touch of the mapping is under the SIGBUS guard.
#include "drivers/sim/portaccess.h"
#include "drivers/sim/statefile.h"

#include <memory>

namespace inpout {

class MappedAccess {
public:
    // Null when the file cannot be mapped.
    static std::unique_ptr<MappedAccess> map(int fd);
    ~MappedAccess();
    MappedAccess(const MappedAccess&) = delete;
    MappedAccess& operator=(const MappedAccess&) = delete;

    // Damaged: the header or the registers are not what they must be; Faulted: the file was cut short under
    // the mapping. Either way nothing was changed, and state is left as it was.
    Outcome perform(const PortAccess& access, int64_t nowNs, SimState& state);
    Outcome readTrace(TraceView& view);
    Outcome clearTrace();

private:
    explicit MappedAccess(SimLayout* layout) : layout_(layout) {}
    bool intact() const;

    SimLayout* layout_;
};

} // namespace inpout
