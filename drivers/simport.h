#pragma once
// The simulated port: LPT1's registers in a state file private to the user, read and written in place under a
// lock at each access, so that the virtual bench (another process) sets the status pins, wires a loopback plug
// and reads a trace of every access.
#include "drivers/backend.h"
#include "drivers/refusal.h"
#include "port/registers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace inpout {

// Pin levels are packed like the status image: ERROR bit 0, SLCT 1, PE 2, ACK 3, BUSY 4 (1 = high).
struct StatusLine {
    const char* name;
    uint8_t bit;
};
inline constexpr StatusLine kStatusLines[] = {{"BUSY", kBusy}, {"ACK", kAck}, {"PE", kPe}, {"SLCT", kSlct}, {"ERROR", kError}};
inline constexpr uint8_t kAllLines = kBusy | kAck | kPe | kSlct | kError;

// The status register as real hardware reads the pins: bits 3..7, BUSY inverted, bits 0..2 zero.
constexpr uint8_t statusRegister(uint8_t pins)
{
    return static_cast<uint8_t>(((pins ^ kBusy) & kAllLines) << 3);
}

struct TraceEntry {
    uint64_t monotonicNs;
    bool write;
    uint16_t address;
    uint8_t value;
};

struct SimSnapshot {
    uint8_t data;
    uint8_t control;
    uint8_t pins; // as the port reads them now: the loopback plug's when it is on
    bool loopback;
};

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

class SimPort final : public PortBackend {
public:
    static constexpr size_t kTraceCapacity = 4096;

    // Opens the state file, creating it (0600) when missing: data 0, control 0, all pins high, loopback off.
    // A file that is not a regular file of the user's, that others can access, or that holds something
    // else is refused. One of another layout is started afresh when nobody else uses it, and refused while
    // somebody does.
    static std::unique_ptr<SimPort> open(const std::string& path, Refusal& refusal);
    // Starts the state file afresh, whatever layout it has; refused while anybody uses it.
    static bool reset(const std::string& path, Refusal& refusal);
    ~SimPort() override;
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // Both are traced. 0x378 and 0x37A read back the last byte written; 0x379 reads the pins.
    // Neither can fail: a file cut short or overwritten under the port is written back from the port's last
    // state, and an access another user blocks for too long goes on without the lock; each is told once on
    // standard error.
    void out(uint16_t address, uint8_t value) override;
    uint8_t in(uint16_t address) override;

    SimSnapshot snapshot();
    void setPins(uint8_t mask, uint8_t levels);
    void setLoopback(bool on);
    // The accesses kept, oldest first; dropped counts older ones the ring no longer holds.
    std::vector<TraceEntry> trace(uint64_t& dropped);
    void clearTrace();

private:
    struct Registers {
        uint8_t data;
        uint8_t control;
        uint8_t pins;
        uint8_t loopback;
        uint32_t reserved;
        uint64_t traceCount; // accesses recorded since the last clear; the ring keeps the newest
    };
    class Access;
    SimPort(int fd, std::string path, const Registers& registers);
    // Under the access lock.
    Registers load();
    void store(const Registers& registers);
    void record(Registers& registers, bool write, uint16_t address, uint8_t value);
    void tell(bool& told, const std::string& what);

    int fd_; // kept open: it holds the shared lock of a user
    std::string path_;
    Registers last_; // what the file held at the last access, to go on from when it is damaged
    bool toldDamage_ = false;
    bool toldBlocked_ = false;
    bool blocked_ = false; // the last access could not get the lock: the next one does not wait for it
};

} // namespace inpout
