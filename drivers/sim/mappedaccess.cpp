/*
 * Performs port accesses directly on a shared mapping of the state file, with atomic operations in
 * place of a lock. Each operation runs as a lambda under underBusGuard that checks intact first
 * and sets whole at its end: a guard that returns false gives Faulted, whole still false gives
 * Damaged. Results gather in locals and reach the caller's state or view only after both checks.
 * The sequence number in each trace slot is how perform tells readTrace that the slot is complete.
 */
#include "drivers/sim/mappedaccess.h"

#include "drivers/sim/busguard.h"

#include <algorithm>
#include <atomic>
#include <sys/mman.h>

namespace inpout {
namespace {

template <typename T>
std::atomic_ref<T> shared(T& word)
{
    return std::atomic_ref<T>(word);
}

} // namespace

std::unique_ptr<MappedAccess> MappedAccess::map(int fd)
{
    // Mapping can succeed even if the file is shorter than SimLayout; it is the touch of a page
    // past its end that raises SIGBUS.
    void* mapped = mmap(nullptr, sizeof(SimLayout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedAccess>(new MappedAccess(static_cast<SimLayout*>(mapped)));
}

MappedAccess::~MappedAccess()
{
    munmap(layout_, sizeof(SimLayout));
}

// Reads the mapping, so it must be called inside underBusGuard.
bool MappedAccess::intact() const
{
    SimStateHeader& header = layout_->head.header;
    return shared(header.magic).load(std::memory_order_relaxed) == kCurrentHeader.magic &&
           shared(header.version).load(std::memory_order_relaxed) == kCurrentHeader.version &&
           shared(header.size).load(std::memory_order_relaxed) == kCurrentHeader.size &&
           shared(layout_->head.registersMark).load(std::memory_order_relaxed) == kRegistersMark;
}

Outcome MappedAccess::perform(const PortAccess& access, int64_t nowNs, SimState& state)
{
    bool whole = false;
    RegisterWord registers = 0;
    uint64_t number = 0;
    const bool finished = underBusGuard(layout_, sizeof(SimLayout), [&] {
        if (!intact())
            return;
        auto word = shared(layout_->head.registers);
        registers = word.load(std::memory_order_acquire);
        Lanes lanes = 0;
        for (;;) {
            // Decided anew on each try, as a failed exchange reloads registers: if another program
            // changes a pin in a fresh file first, the retry no longer sees it as fresh and leaves
            // lanesIfFresh out.
            lanes = lanesToSet(access, registers, shared(layout_->head.traceCount).load(std::memory_order_acquire));
            if (lanes == 0 || word.compare_exchange_weak(registers, withLanes(registers, lanes, access.values),
                                                         std::memory_order_acq_rel, std::memory_order_acquire))
                break;
        }
        // A successful exchange leaves the old word in registers, so the new one is worked out
        // again here.
        registers = withLanes(registers, lanes, access.values);
        if (access.traced) {
            // Two accesses that meet at count 7 get the numbers 7 and 8, never the same one.
            number = shared(layout_->head.traceCount).fetch_add(1, std::memory_order_relaxed);
            TraceSlot& slot = layout_->trace[number % kTraceCapacity];
            // Zero marks the slot as being written. The release fence keeps it ahead of the new
            // fields, and the release store of number + 1 publishes them.
            shared(slot.sequence).store(0, std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_release);
            shared(slot.monotonicNs).store(static_cast<uint64_t>(nowNs), std::memory_order_relaxed);
            shared(slot.access).store(packAccess(access.write, access.address, recordedValue(access, registers)),
                                      std::memory_order_relaxed);
            shared(slot.sequence).store(number + 1, std::memory_order_release);
        }
        whole = true;
    });
    if (!finished)
        return Outcome::Faulted;
    if (!whole)
        return Outcome::Damaged;
    state.registers = registers;
    if (access.traced)
        state.traceCount = number + 1;
    return Outcome::Done;
}

Outcome MappedAccess::readTrace(TraceView& view)
{
    // Allocated before the guard, with view filled after it: a jump out of the lambda runs no
    // destructors, so nothing inside may allocate.
    auto copy = std::make_unique<TraceSlot[]>(kTraceCapacity);
    uint64_t count = 0;
    uint64_t first = 0;
    uint64_t start = 0;
    uint64_t skipped = 0;
    bool whole = false;
    const bool finished = underBusGuard(layout_, sizeof(SimLayout), [&] {
        if (!intact())
            return;
        count = shared(layout_->head.traceCount).load(std::memory_order_acquire);
        start = std::min(shared(layout_->head.traceStart).load(std::memory_order_relaxed), count);
        first = std::max(start, count - std::min<uint64_t>(count, kTraceCapacity));
        for (uint64_t number = first; number < count; ++number) {
            TraceSlot& slot = layout_->trace[number % kTraceCapacity];
            TraceSlot& kept = copy[number - first];
            kept.sequence = shared(slot.sequence).load(std::memory_order_acquire);
            kept.monotonicNs = shared(slot.monotonicNs).load(std::memory_order_relaxed);
            kept.access = shared(slot.access).load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            // A writer that reused the slot during the copy has changed its sequence; the copy may
            // then mix two accesses, so it is marked 0 and counted as skipped.
            if (kept.sequence != number + 1 || shared(slot.sequence).load(std::memory_order_relaxed) != number + 1)
                kept.sequence = 0;
        }
        whole = true;
    });
    if (!finished)
        return Outcome::Faulted;
    if (!whole)
        return Outcome::Damaged;
    view = {};
    for (uint64_t number = first; number < count; ++number) {
        const TraceSlot& kept = copy[number - first];
        if (kept.sequence == 0)
            ++skipped;
        else
            view.entries.push_back(unpackSlot(kept));
    }
    view.dropped = first - start;
    view.skipped = skipped;
    return Outcome::Done;
}

Outcome MappedAccess::clearTrace()
{
    bool whole = false;
    const bool finished = underBusGuard(layout_, sizeof(SimLayout), [&] {
        if (!intact())
            return;
        // The slots stay as they are: with a count of 40 the start becomes 40, so readTrace finds
        // no entries and reports 0 dropped until access 40 is recorded.
        shared(layout_->head.traceStart).store(shared(layout_->head.traceCount).load(std::memory_order_acquire),
                                               std::memory_order_release);
        whole = true;
    });
    return !finished ? Outcome::Faulted : whole ? Outcome::Done : Outcome::Damaged;
}

} // namespace inpout
