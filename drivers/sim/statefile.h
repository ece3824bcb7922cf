#pragma once
// The simulated port's state file as its users share it: where each piece lives, who may lay it out afresh,
// and how a program becomes one of its users. What the registers mean is the port's.
#include "drivers/refusal.h"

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
inline constexpr uint32_t kSimStateVersion = 2;

// Open-file-description locks on two bytes of the state file, the same for every layout: each user holds a
// shared lock on the first for as long as it has the file open, so a file is laid out afresh only by one who
// gets it exclusively; each access holds the second.
inline constexpr off_t kUsersLockByte = 0;
inline constexpr off_t kAccessLockByte = 1;
// How long an access waits for another user's access before it goes on without the lock.
inline constexpr int kAccessLockWaitMs = 1000;

inline constexpr size_t kTraceCapacity = 4096;

struct TraceRecord {
    uint64_t monotonicNs;
    uint16_t address;
    uint8_t value;
    uint8_t write;
    uint32_t reserved;
};

// The file's layout. The registers come first and are read as one piece with the header.
struct SimLayout {
    SimStateHeader header;
    // Where the former layout kept its mutex: left zero, so that a program of that layout still running when
    // the file is laid out afresh finds it unlocked instead of hanging on it.
    uint8_t formerLock[52];
    uint8_t registers[16];
    TraceRecord trace[kTraceCapacity];
};
inline constexpr size_t kRegistersOffset = offsetof(SimLayout, registers);
inline constexpr size_t kTraceOffset = offsetof(SimLayout, trace);
inline constexpr SimStateHeader kCurrentHeader {kSimStateMagic, kSimStateVersion, sizeof(SimLayout)};

// Opens the state file, creating it (0600) when missing, and joins its users; -1 with the refusal when it
// cannot be used. A file that is not a regular file of the user's, that others can access, or that holds
// something else is refused. One of another layout is laid out afresh when nobody else uses it, and refused while
// somebody does.
int joinStateFile(const std::string& path, Refusal& refusal);
// Lays the state file out afresh, whatever layout it has; refused while anybody uses it.
bool resetStateFile(const std::string& path, Refusal& refusal);

bool readAllAt(int fd, void* buffer, size_t size, off_t offset);
bool writeAllAt(int fd, const void* buffer, size_t size, off_t offset);

} // namespace inpout
