#pragma once
// The simulated port: LPT1's registers in a state file private to the user, shared with the virtual bench
// (another process), which sets the status pins, wires a loopback plug and reads a trace of every access.
// The file is mapped and reached without locks; where the SIGBUS guard is not in place, each access takes a lock
// and reads and writes the file instead.
#include "drivers/backend.h"
#include "drivers/refusal.h"
#include "drivers/sim/filewatch.h"
#include "drivers/sim/lockedaccess.h"
#include "drivers/sim/mappedaccess.h"
#include "drivers/sim/pins.h"
#include "drivers/sim/portaccess.h"
#include "drivers/sim/simclock.h"
#include "drivers/sim/statefile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

namespace inpout {

struct SimSnapshot {
    uint8_t data;
    uint8_t control;
    uint8_t pins; // as the port reads them now: the loopback plug's when it is on
    bool loopback;
};

class SimPort final : public PortBackend {
public:
    static constexpr size_t kTraceCapacity = inpout::kTraceCapacity;
    // At the first access once this much has passed since the last look: does the path still name the file the
    // port holds, and has that its full size. The path is looked up only when the file's watch saw something.
    static constexpr int64_t kCheckEveryNs = 100'000'000;
    // Likewise for whether the SIGBUS guard is still in place (a host may replace it): before a run, and once a
    // second while one goes on.
    static constexpr int64_t kGuardCheckEveryNs = 1'000'000'000;

    // Opens the state file as joinStateFile does: data 0, control 0, all pins high, loopback off when new.
    static std::unique_ptr<SimPort> open(const std::string& path, Refusal& refusal, const SimClock& clock = {});
    // Starts the state file afresh, whatever layout it has; refused while anybody uses it.
    static bool reset(const std::string& path, Refusal& refusal);
    ~SimPort() override;
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // Both are traced. 0x378 and 0x37A read back the last byte written; 0x379 reads the pins.
    // Neither can fail: a file cut short or overwritten under the port is written back from the port's last
    // state, and a locked access another user blocks for too long goes on without the lock; each is told once
    // on standard error.
    void out(uint16_t address, uint8_t value) override;
    uint8_t in(uint16_t address) override;
    // "kind=sim" and "file=PATH".
    std::string description() const override;

    SimSnapshot snapshot();
    void setPins(uint8_t mask, uint8_t levels);
    void setLoopback(bool on);
    TraceView trace();
    void clearTrace();

private:
    SimPort(int fd, std::string path, const SimState& state, std::unique_ptr<MappedAccess> mapped,
            const SimClock& clock);
    RegisterWord perform(const PortAccess& access);
    // Runs one step on the file, repairing it after each failure, a few times at most.
    template <typename Step>
    bool withRepairs(Step step);
    void repair();
    void lookAgain(int64_t nowNs);
    bool useMapping();
    // The path names another file now, or none: go on with the one there, or a new one.
    void reopen();

    int fd_; // kept open: it holds the shared lock of a user
    std::string path_;
    SimState last_; // what the file held at the last access, to go on from when it is damaged
    std::unique_ptr<MappedAccess> mapped_;
    std::unique_ptr<FileWatch> watch_;
    LockedAccess locked_;
    SimClock clock_;
    dev_t device_ = 0; // the file held, to tell whether the path still names it
    ino_t inode_ = 0;
    int64_t lookedAtNs_;
    int64_t guardLookedAtNs_;
    bool lockFree_ = false;
    bool toldDamage_ = false;
    bool toldFallback_ = false;
    bool toldCannotReopen_ = false;
    bool toldCannotRepair_ = false;
};

} // namespace inpout
