#pragma once
// The simulated port: LPT1's registers in a state file private to the user, read and written in place under a
// lock at each access, so that the virtual bench (another process) sets the status pins, wires a loopback plug
// and reads a trace of every access.
#include "drivers/backend.h"
#include "drivers/refusal.h"
#include "drivers/sim/pins.h"
#include "drivers/sim/statefile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace inpout {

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

class SimPort final : public PortBackend {
public:
    static constexpr size_t kTraceCapacity = inpout::kTraceCapacity;

    // Opens the state file as joinStateFile does: data 0, control 0, all pins high, loopback off when new.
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
