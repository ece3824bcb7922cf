/*
 * Performs port accesses on the state file with plain reads and writes, each method holding a
 * one-byte file lock while it runs, where it can get one. Each first reads the head and returns
 * Damaged before writing if that fails or the head is not intact. perform then writes the changed
 * register lanes, the trace count and the trace slot, in that order; readTrace and clearTrace work
 * from the count it leaves.
 */
#include "drivers/sim/lockedaccess.h"

#include "drivers/sim/notices.h"
#include "drivers/sim/ofdlock.h"

#include <algorithm>
#include <unistd.h>

namespace inpout {

// Holds the access lock for one access, where it can be had within the wait.
class LockedAccess::Lock {
public:
    explicit Lock(LockedAccess& access) : access_(access)
    {
        // After a failed try the next wait is 0, which means a single try, so a stuck holder costs
        // the full wait once and not on every access. The first success restores the wait.
        locked_ = lockByteWithin(access.fd_, kAccessLockByte, LockKind::Exclusive,
                                 access.blocked_ ? 0 : kAccessLockWaitMs, access.clock_);
        access.blocked_ = !locked_;
        if (!locked_)
            tellOnce(access.toldBlocked_, "another program has held " + access.path_ + " for more than " +
                                              std::to_string(kAccessLockWaitMs) +
                                              " ms; the port goes on without waiting for it");
    }
    ~Lock()
    {
        if (locked_)
            unlockByte(access_.fd_, kAccessLockByte);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    LockedAccess& access_;
    bool locked_;
};

Outcome LockedAccess::perform(const PortAccess& access, int64_t nowNs, SimState& state)
{
    const Lock lock(*this);
    SimHead head {};
    if (!readHead(fd_, head) || !headIntact(head))
        return Outcome::Damaged;
    const Lanes lanes = lanesToSet(access, head.registers, head.traceCount);
    const RegisterWord registers = withLanes(head.registers, lanes, access.values);
    // Only lanes whose value differs are written, a byte each: writing the whole word would put
    // old values back over lanes a mapped user changed since the head was read.
    for (int lane = 0; lane < kLaneCount; ++lane) {
        const uint8_t value = laneOf(registers, lane);
        if ((lanes & (1u << lane)) && value != laneOf(head.registers, lane))
            writeAllAt(fd_, &value, 1, static_cast<off_t>(kRegistersOffset + lane));
    }
    state.registers = registers;
    if (!access.traced)
        return Outcome::Done;
    const uint64_t number = head.traceCount;
    const uint64_t count = number + 1;
    writeAllAt(fd_, &count, sizeof count, kTraceCountOffset);
    const TraceSlot slot {count, static_cast<uint64_t>(nowNs),
                          packAccess(access.write, access.address, recordedValue(access, registers)), 0};
    const off_t at = static_cast<off_t>(kTraceOffset + (number % kTraceCapacity) * sizeof(TraceSlot));
    // Sequence 0 marks the slot as unfinished and the real number goes in last, so a reader that
    // meets it halfway skips it.
    const uint64_t writing = 0;
    writeAllAt(fd_, &writing, sizeof writing, at);
    writeAllAt(fd_, &slot.monotonicNs, sizeof slot - sizeof slot.sequence, at + sizeof slot.sequence);
    writeAllAt(fd_, &slot.sequence, sizeof slot.sequence, at);
    state.traceCount = count;
    return Outcome::Done;
}

Outcome LockedAccess::readTrace(TraceView& view)
{
    const Lock lock(*this);
    SimHead head {};
    if (!readHead(fd_, head) || !headIntact(head))
        return Outcome::Damaged;
    const uint64_t count = head.traceCount;
    const uint64_t start = std::min(head.traceStart, count);
    // With traceStart 0 and a count of kTraceCapacity + 5, first is 5 and the five older accesses
    // are reported as dropped.
    const uint64_t first = std::max(start, count - std::min<uint64_t>(count, kTraceCapacity));
    view = {};
    for (uint64_t number = first; number < count; ++number) {
        const off_t at = static_cast<off_t>(kTraceOffset + (number % kTraceCapacity) * sizeof(TraceSlot));
        TraceSlot slot {};
        uint64_t after = 0;
        // The sequence is read again after the slot, because a mapped user may have begun to
        // overwrite it in between.
        const bool kept = readAllAt(fd_, &slot, sizeof slot, at) && readAllAt(fd_, &after, sizeof after, at) &&
                          slot.sequence == number + 1 && after == number + 1;
        if (kept)
            view.entries.push_back(unpackSlot(slot));
        else
            ++view.skipped;
    }
    view.dropped = first - start;
    return Outcome::Done;
}

Outcome LockedAccess::clearTrace()
{
    const Lock lock(*this);
    SimHead head {};
    if (!readHead(fd_, head) || !headIntact(head))
        return Outcome::Damaged;
    writeAllAt(fd_, &head.traceCount, sizeof head.traceCount, kTraceStartOffset);
    return Outcome::Done;
}

} // namespace inpout
