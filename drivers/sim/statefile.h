#pragma once
// The simulated port's state file as its users share it: where each piece lives, who may lay it out afresh,
// and how a program becomes one of its users. What the registers mean is the port's.
#include "drivers/refusal.h"
#include "drivers/sim/portaccess.h"
#include "drivers/sim/registerword.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace inpout {

// The state file begins with this header; a file with another magic is not ours and is left alone.
struct SimStateHeader {
    uint32_t magic;
    uint32_t version;
    uint32_t size;
};
inline constexpr uint32_t kSimStateMagic = 0x54504C4B; // "KLPT"
inline constexpr uint32_t kSimStateVersion = 3;

// Open-file-description locks on two bytes of the state file, the same for every layout: each user holds a
// shared lock on the first for as long as it has the file open, so a file is laid out afresh only by one who
// gets it exclusively; an access on the locked fallback holds the second.
inline constexpr off_t kUsersLockByte = 0;
inline constexpr off_t kAccessLockByte = 1;
// How long a locked access waits for another one before it goes on without the lock.
inline constexpr int kAccessLockWaitMs = 1000;

inline constexpr size_t kTraceCapacity = 4096;

// One recorded access. A writer zeroes the sequence, writes the rest, then sets the sequence to the access's
// number + 1; a reader keeps a slot only when it reads that number both before and after the rest.
struct TraceSlot {
    uint64_t sequence;
    uint64_t monotonicNs;
    uint32_t access; // address, value << 16, write << 24
    uint32_t reserved;
};

constexpr uint32_t packAccess(bool write, uint16_t address, uint8_t value)
{
    return uint32_t(address) | uint32_t(value) << 16 | uint32_t(write ? 1 : 0) << 24;
}

inline TraceEntry unpackSlot(const TraceSlot& slot)
{
    return {slot.monotonicNs, ((slot.access >> 24) & 1) != 0, static_cast<uint16_t>(slot.access),
            static_cast<uint8_t>(slot.access >> 16)};
}

// What an access found or left: the registers and how many accesses were recorded.
struct SimState {
    RegisterWord registers;
    uint64_t traceCount;
};

// The file's beginning, read as one piece by the locked access.
struct SimHead {
    SimStateHeader header;
    // Where the first layout kept its mutex: left zero, so that a program of that layout still running when
    // the file is laid out afresh finds it unlocked instead of hanging on it.
    uint8_t formerLock[52];
    RegisterWord registers;
    // kRegistersMark, right behind the registers: a file cut anywhere before their end loses it.
    uint64_t registersMark;
    uint64_t traceCount; // accesses recorded so far; the ring keeps the newest
    uint64_t traceStart; // the first one a trace shows: lptsim trace --clear moves it to the count
    uint8_t reserved[32];
};

struct SimLayout {
    SimHead head;
    TraceSlot trace[kTraceCapacity];
};
inline constexpr SimStateHeader kCurrentHeader {kSimStateMagic, kSimStateVersion, sizeof(SimLayout)};
inline constexpr uint64_t kRegistersMark = 0x5347455254504C4B; // "KLPTREGS"
inline constexpr size_t kRegistersOffset = offsetof(SimHead, registers);
inline constexpr size_t kTraceCountOffset = offsetof(SimHead, traceCount);
inline constexpr size_t kTraceStartOffset = offsetof(SimHead, traceStart);
inline constexpr size_t kTraceOffset = offsetof(SimLayout, trace);

// Reads the head as far as the file has it: false when it ends before the registers' mark.
bool readHead(int fd, SimHead& head);
// The header is ours and the registers are all there.
bool headIntact(const SimHead& head);

enum class Repaired { Nothing, Size, Head, Failed };
// Brings back a file cut short or overwritten: its full size, and, where the header or the registers were lost,
// the header with the given state. Says which it had to do, or that it could not (and why).
Repaired repairStateFile(int fd, const SimState& last, std::string* why = nullptr);
// Writes the header with the given state over whatever the file holds: never faults, as the mapping may.
bool writeStateHead(int fd, const SimState& state, std::string* why = nullptr);

// Opens the state file, creating it (0600) when missing, and joins its users; -1 with the refusal when it
// cannot be used. A file that is not a regular file of the user's, that others can access, or that holds
// something else is refused. One of another layout is laid out afresh when nobody else uses it, and refused while
// somebody does.
int joinStateFile(const std::string& path, Refusal& refusal);
// Lays the state file out afresh, whatever layout it has; refused while anybody uses it.
bool resetStateFile(const std::string& path, Refusal& refusal);

bool readAllAt(int fd, void* buffer, size_t size, off_t offset);
// False when not all of it was written; why then says so, with the error of the failing call or how far it got
// ("short write (N of M bytes)").
bool writeAllAt(int fd, const void* buffer, size_t size, off_t offset, std::string* why = nullptr);

} // namespace inpout
