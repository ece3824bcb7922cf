#pragma once
// One access to the simulated port's state, as both ways of reaching the file (mapped, locked) perform it.
#include "drivers/sim/registerword.h"

#include <cstdint>
#include <string>
#include <vector>

namespace inpout {

struct PortAccess {
    Lanes lanes = 0;          // the lanes to set
    Lanes lanesIfFresh = 0;   // more lanes to set, only while the file is as made: fresh registers, no trace
    RegisterWord values = 0;  // their new values
    bool traced = false;
    bool write = false;
    uint16_t address = 0;
    uint8_t value = 0; // for a write; a read records what it read
};

// The lanes an access sets in a file whose registers and trace count are these: deciding in the same
// compare-and-swap that writes them, so that a pin another program sets meanwhile is never overwritten.
inline Lanes lanesToSet(const PortAccess& access, RegisterWord registers, uint64_t traceCount)
{
    const bool fresh = registers == kFreshRegisters && traceCount == 0;
    return fresh ? Lanes(access.lanes | access.lanesIfFresh) : access.lanes;
}

inline uint8_t recordedValue(const PortAccess& access, RegisterWord registers)
{
    return access.write ? access.value : readRegister(registers, access.address);
}

struct TraceEntry {
    uint64_t monotonicNs;
    bool write;
    uint16_t address;
    uint8_t value;
};

struct TraceView {
    std::vector<TraceEntry> entries; // oldest first
    uint64_t dropped = 0;            // older ones the ring no longer holds
    uint64_t skipped = 0;            // slots being written or overwritten while read
};

enum class Outcome { Done, Damaged, Faulted };

} // namespace inpout
