#pragma once
// The simulated port: LPT1's registers in a state file private to the user, mapped shared, so that the
// virtual bench (another process) sets the status pins, wires a loopback plug and reads a trace of every access.
#include "drivers/backend.h"
#include "drivers/refusal.h"
#include "port/registers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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
inline constexpr uint32_t kSimStateVersion = 1;

class SimPort final : public PortBackend {
public:
    static constexpr size_t kTraceCapacity = 4096;

    // Opens the state file, creating it (0600) when missing: data 0, control 0, all pins high, loopback off.
    // A file that is not a regular file of the user's, that others can access, or that holds something
    // else is refused; one of an older layout is started afresh.
    static std::unique_ptr<SimPort> open(const std::string& path, Refusal& refusal);
    ~SimPort() override;
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // Both are traced. 0x378 and 0x37A read back the last byte written; 0x379 reads the pins.
    void out(uint16_t address, uint8_t value) override;
    uint8_t in(uint16_t address) override;

    SimSnapshot snapshot();
    void setPins(uint8_t mask, uint8_t levels);
    void setLoopback(bool on);
    // The accesses kept, oldest first; dropped counts older ones the ring no longer holds.
    std::vector<TraceEntry> trace(uint64_t& dropped);
    void clearTrace();

private:
    struct Shared; // the file's layout
    class Lock;
    explicit SimPort(Shared* shared) : shared_(shared) {}
    void record(bool write, uint16_t address, uint8_t value);

    Shared* shared_;
};

} // namespace inpout
