/*
 * Carries out each port access on the state file and keeps the port going when that file is
 * damaged or replaced. Register reads and writes, pins, loopback and snapshots all become one
 * PortAccess for perform, which first checks on the file when a look is due, then uses the mapping
 * or the locked fallback, as lockFree_ says. The accesses keep last_ current, and repair writes a
 * damaged head back from it. Reading or clearing the trace skips that look but shares the retry
 * loop.
 */
#include "drivers/sim/simport.h"

#include "drivers/sim/busguard.h"
#include "drivers/sim/notices.h"

#include <sys/stat.h>
#include <unistd.h>

namespace inpout {

namespace {

// A file cut short again and again under the port: after these many repairs an access goes on without the mapping.
constexpr int kRepairsPerAccess = 8;

} // namespace

std::unique_ptr<SimPort> SimPort::open(const std::string& path, Refusal& refusal, const SimClock& clock)
{
    const int fd = joinStateFile(path, refusal);
    if (fd < 0)
        return nullptr;
    SimHead head {};
    readHead(fd, head); // joining made sure the head is whole
    return std::unique_ptr<SimPort>(
        new SimPort(fd, path, {head.registers, head.traceCount}, MappedAccess::map(fd), clock));
}

bool SimPort::reset(const std::string& path, Refusal& refusal)
{
    return resetStateFile(path, refusal);
}

// Initialisers run in the order the members are declared, so path_ is filled before locked_ is
// given it, and lookedAtNs_ before guardLookedAtNs_ copies it.
SimPort::SimPort(int fd, std::string path, const SimState& state, std::unique_ptr<MappedAccess> mapped,
                 const SimClock& clock)
    : fd_(fd), path_(std::move(path)), last_(state), mapped_(std::move(mapped)),
      watch_(std::make_unique<FileWatch>(fd)), locked_(fd, path_, clock), clock_(clock), lookedAtNs_(clock.now()),
      guardLookedAtNs_(lookedAtNs_)
{
    struct stat st {};
    if (fstat(fd_, &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    lockFree_ = useMapping();
}

SimPort::~SimPort()
{
    // The descriptor is closed last: its shared lock keeps others from laying the file out afresh
    // while it is still mapped here.
    watch_.reset();
    mapped_.reset();
    close(fd_);
}

bool SimPort::useMapping()
{
    // Callers dereference mapped_ only when lockFree_ is true, so a missing mapping must give
    // false here.
    if (!mapped_) {
        tellOnce(toldFallback_, "cannot map " + path_ + "; the port goes on with a lock for each access");
        return false;
    }
    const bool guarded = busGuardInPlace();
    if (!guarded)
        tellOnce(toldFallback_, "SIGBUS is not handled by the port's guard (the program installed its own handler); "
                                "the port goes on with a lock for each access to " + path_);
    return guarded;
}

void SimPort::lookAgain(int64_t nowNs)
{
    lookedAtNs_ = nowNs;
    if (nowNs - guardLookedAtNs_ >= kGuardCheckEveryNs) {
        guardLookedAtNs_ = nowNs;
        lockFree_ = useMapping();
    }
    if (!watch_->somethingHappened())
        return;
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link put there counts as another file even
    // when it leads to the one held.
    if (lstat(path_.c_str(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_)
        reopen();
    else if (static_cast<size_t>(st.st_size) < sizeof(SimLayout))
        repair();
}

void SimPort::reopen()
{
    Refusal refusal;
    // The new file is joined before anything of the old one is given up, so a refusal leaves the
    // port as it was.
    const int fd = joinStateFile(path_, refusal);
    if (fd < 0) {
        tellOnce(toldCannotReopen_, path_ + " no longer names the state file in use, and the port cannot use what is "
                                            "there now: " + refusal.reason + "; it goes on with the file it has");
        return;
    }
    tell(path_ + " no longer names the state file in use (removed or replaced); the port goes on with the file "
                 "there now and writes its state into it");
    struct stat st {};
    fstat(fd, &st);
    SimHead head {};
    readHead(fd, head);
    mapped_ = MappedAccess::map(fd);
    watch_ = std::make_unique<FileWatch>(fd);
    locked_.reopened(fd);
    close(fd_);
    fd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    lockFree_ = useMapping();
    // A new file gets all of the last state; one the bench has set up meanwhile keeps its pins and loopback,
    // and gets the registers the program writes.
    const Lanes programs = 1u << kDataLane | 1u << kControlLane;
    // Copied because the access below gets last_ to update, while a retry must still send the
    // registers from before the switch.
    const RegisterWord registers = last_.registers;
    last_.traceCount = head.traceCount;
    withRepairs([&] {
        // The two masks split the eight lanes: programs is 0x03 (data and control), its complement
        // 0xFC (loopback and the five pins).
        const PortAccess access {.lanes = programs, .lanesIfFresh = Lanes(~programs), .values = registers};
        return lockFree_ ? mapped_->perform(access, clock_.now(), last_) : locked_.perform(access, clock_.now(), last_);
    });
}

void SimPort::repair()
{
    std::string why;
    const Repaired repaired = repairStateFile(fd_, last_, &why);
    if (repaired == Repaired::Head)
        tellOnce(toldDamage_, path_ + " was cut short or overwritten while in use; the port goes on from its last "
                                      "state and writes it back");
    else if (repaired == Repaired::Failed)
        tellOnce(toldCannotRepair_, path_ + " was cut short or overwritten while in use and cannot be written back (" +
                                        why + "); the port goes on from its last state");
}

template <typename Step>
bool SimPort::withRepairs(Step step)
{
    // A repair follows the eighth failure too, so the caller's last resort finds a file already
    // tended to.
    for (int attempt = 0; attempt < kRepairsPerAccess; ++attempt) {
        if (step() == Outcome::Done)
            return true;
        repair();
    }
    return false;
}

RegisterWord SimPort::perform(const PortAccess& access)
{
    const int64_t now = clock_.now();
    if (now - lookedAtNs_ >= kCheckEveryNs)
        lookAgain(now);
    const bool done = withRepairs([&] {
        return lockFree_ ? mapped_->perform(access, now, last_) : locked_.perform(access, now, last_);
    });
    if (!done && access.lanes != 0) {
        // Cut again after every repair: the access lands in the file with system calls, which cannot fault.
        last_.registers = withLanes(last_.registers, access.lanes, access.values);
        // This head starts the trace at the current count, so earlier entries no longer show.
        writeStateHead(fd_, last_);
    }
    return last_.registers;
}

void SimPort::out(uint16_t address, uint8_t value)
{
    PortAccess access {.traced = true, .write = true, .address = address, .value = value};
    // Any other address keeps lane -1: the access is traced but selects no lane. For example, 0x0C
    // to 0x37A gives lanes 0x02 and values 0x0C00.
    const int lane = address == DataPort ? kDataLane : address == ControlPort ? kControlLane : -1;
    if (lane >= 0) {
        access.lanes = static_cast<Lanes>(1u << lane);
        access.values = laneValue(lane, value);
    }
    perform(access);
}

uint8_t SimPort::in(uint16_t address)
{
    return readRegister(perform({.traced = true, .address = address}), address);
}

std::string SimPort::description() const
{
    return "kind=sim\nfile=" + path_;
}

SimSnapshot SimPort::snapshot()
{
    const RegisterWord registers = perform({});
    // All four fields come from one word, so they belong to the same moment.
    return {laneOf(registers, kDataLane), laneOf(registers, kControlLane), pinsSeen(registers),
            laneOf(registers, kLoopbackLane) != 0};
}

void SimPort::setPins(uint8_t mask, uint8_t levels)
{
    // With loopback on, these levels are stored but reads show the data bits until it is turned
    // off.
    perform({.lanes = pinLanes(mask), .values = pinValues(levels)});
}

void SimPort::setLoopback(bool on)
{
    perform({.lanes = Lanes(1u << kLoopbackLane), .values = laneValue(kLoopbackLane, on ? 1 : 0)});
}

TraceView SimPort::trace()
{
    TraceView view;
    withRepairs([&] { return lockFree_ ? mapped_->readTrace(view) : locked_.readTrace(view); });
    return view;
}

void SimPort::clearTrace()
{
    withRepairs([&] { return lockFree_ ? mapped_->clearTrace() : locked_.clearTrace(); });
}

} // namespace inpout
