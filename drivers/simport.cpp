/*
 * Simulates a parallel port whose registers and access trace live in a file that several processes
 * share. Opening goes through openStateFile and isOurs to joinUsers, which leaves a shared users
 * lock in place until the descriptor closes. From then on each port operation builds an Access for
 * the access lock, calls load to get the registers as other processes left them, and ends with
 * store if it changed them; in and out also add to the ring through record. last_ mirrors the
 * registers so that load can rebuild a damaged file.
 */
#include "drivers/simport.h"

#include "drivers/ofdlock.h"
#include "drivers/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace inpout {

namespace {

// One trace entry as it lies in the file: 16 bytes with no padding, which the constructor asserts.
// The header shows a new layout only by version and size, so a change that keeps the size needs a
// new kSimStateVersion.
struct Record {
    uint64_t monotonicNs;
    uint16_t address;
    uint8_t value;
    uint8_t write;
    uint32_t reserved;
};

std::string otherPathFix(const std::string& path, const std::string& firstStep)
{
    return firstStep + " " + path + ", or set " + kSimFileVariable + " to another path";
}

// Examines the open descriptor, not the path, so the file judged is the one later read and written
// even if the path is replaced meanwhile.
bool isOurs(int fd, const std::string& path, Refusal& refusal)
{
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        refusal = {"cannot inspect " + path + ": " + std::strerror(errno), otherPathFix(path, "remove")};
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        refusal = {path + " is not a regular file", otherPathFix(path, "remove")};
        return false;
    }
    if (st.st_uid != geteuid()) {
        refusal = {path + " belongs to another user", otherPathFix(path, "remove")};
        return false;
    }
    // 077 covers the group and other bits: mode 0640 leaves 040 and is refused, 0600 leaves 0 and
    // passes.
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        refusal = {path + " can be accessed by other users (mode " + mode + ", it must be 0600)",
                   "run: chmod 600 " + path};
        return false;
    }
    return true;
}

// The monotonic clock is common to the whole system, so entries written by different processes can
// be compared, and setting the date does not move it.
uint64_t monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before multiplying: 5 s and 7 ns give 5000000007, more than 32 bits hold.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// A short read counts as failure, which is how load notices a file cut short.
bool readAllAt(int fd, void* buffer, size_t size, off_t offset)
{
    return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

bool writeAllAt(int fd, const void* buffer, size_t size, off_t offset)
{
    return pwrite(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// Either source is cut to the five line bits: with the loopback on, data 0xE1 gives 0x01, so only
// ERROR reads high.
uint8_t pinsSeen(uint8_t data, uint8_t pins, bool loopback)
{
    // The loopback plug wires D0..D4 to ERROR, SLCT, PE, ACK, BUSY: the same order as the pin bits.
    return loopback ? static_cast<uint8_t>(data & kAllLines) : static_cast<uint8_t>(pins & kAllLines);
}

} // namespace

// The file's layout. The registers come first and are read as one piece with the header.
struct SimLayout {
    SimStateHeader header;
    // Where the former layout kept its mutex: left zero, so that a program of that layout still running when
    // the file is laid out afresh finds it unlocked instead of hanging on it.
    uint8_t formerLock[52];
    uint8_t registers[16];
    Record trace[SimPort::kTraceCapacity];
};

namespace {

constexpr size_t kRegistersOffset = offsetof(SimLayout, registers);
constexpr size_t kTraceOffset = offsetof(SimLayout, trace);
// Holds sizeof(SimLayout), so a new kTraceCapacity alone already turns existing files into
// OtherLayout.
constexpr SimStateHeader kCurrentHeader {kSimStateMagic, kSimStateVersion, sizeof(SimLayout)};

// OtherLayout has our magic but another version or size, or a header cut short; it may be laid out
// afresh. NotOurs makes both joinUsers and reset refuse.
enum class FileState { Empty, Current, OtherLayout, NotOurs };

// By the header: a file of our layout cut short somewhere behind it is still ours, and its users grow it again.
FileState inspect(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return FileState::NotOurs;
    if (st.st_size == 0)
        return FileState::Empty;
    SimStateHeader header {};
    const ssize_t got = pread(fd, &header, sizeof header, 0);
    // The magic alone decides whose file it is. A file of 3 bytes is not ours; one of 4 bytes with
    // the right magic is ours, of another layout.
    if (got < static_cast<ssize_t>(sizeof header.magic) || header.magic != kSimStateMagic)
        return FileState::NotOurs;
    const bool current = got == static_cast<ssize_t>(sizeof header) && header.version == kCurrentHeader.version &&
                         header.size == kCurrentHeader.size;
    return current ? FileState::Current : FileState::OtherLayout;
}

Refusal notAStateFile(const std::string& path)
{
    return {path + " is not a state file of the simulated port",
            std::string("set ") + kSimFileVariable + " to another path, or remove " + path + " if nothing in it is needed"};
}

// Reads errno, so call it right after the failed write, before close or any other call can change
// it.
Refusal cannotWrite(const std::string& path)
{
    return {"cannot write " + path + ": " + std::strerror(errno),
            std::string("free some space, or set ") + kSimFileVariable + " to another path"};
}

// Only for a file nobody else has open.
bool layOutAfresh(int fd)
{
    static_assert(std::is_standard_layout_v<SimLayout> && std::is_trivially_copyable_v<SimLayout>, "lives in a file");
    // make_unique zeroes the whole layout, so data, control, loopback, trace count and formerLock
    // start at 0. At 65616 bytes it belongs on the heap rather than the stack.
    auto fresh = std::make_unique<SimLayout>();
    fresh->header = kCurrentHeader;
    fresh->registers[2] = kAllLines; // the pins: an unconnected port reads every line high
    return ftruncate(fd, sizeof(SimLayout)) == 0 && writeAllAt(fd, fresh.get(), sizeof(SimLayout), 0);
}

// Returns a descriptor the caller must close, or -1 with refusal filled. A missing file is created
// empty; joinUsers or reset lays it out later, under the users lock.
int openStateFile(const std::string& path, Refusal& refusal)
{
    // O_NOFOLLOW: a planted link must not make us write into someone else's file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            refusal = {path + " is a symbolic link; the simulated port's state must be a plain file",
                       otherPathFix(path, "remove the link")};
        else
            refusal = {"cannot open " + path + ": " + std::strerror(errno),
                       std::string("check the path, or set ") + kSimFileVariable + " to another path"};
        return -1;
    }
    if (!isOurs(fd, path, refusal)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Becomes one of the file's users, laying it out afresh first when it is nobody else's and not of our layout.
bool joinUsers(int fd, const std::string& path, Refusal& refusal)
{
    // Getting the lock exclusively proves that there is no other user, and keeps newcomers out
    // while the file is inspected and laid out. On a refusal the lock stays until the caller
    // closes the descriptor.
    if (tryLockByte(fd, kUsersLockByte, LockKind::Exclusive)) {
        const FileState state = inspect(fd);
        if (state == FileState::NotOurs) {
            refusal = notAStateFile(path);
            return false;
        }
        // A current file keeps its registers and is only brought to full length; a part that was
        // cut off comes back as zeros.
        const bool ready = state == FileState::Current ? ftruncate(fd, sizeof(SimLayout)) == 0 : layOutAfresh(fd);
        if (!ready) {
            refusal = cannotWrite(path);
            return false;
        }
        return tryLockByte(fd, kUsersLockByte, LockKind::Shared); // turning our own lock shared cannot fail
    }
    // Someone uses it, or is laying it out right now.
    if (!lockByteWithin(fd, kUsersLockByte, LockKind::Shared, kAccessLockWaitMs)) {
        refusal = {path + " stays locked by another program", "end the program that holds it, or set " +
                                                                   std::string(kSimFileVariable) + " to another path"};
        return false;
    }
    // Inspected only once the shared lock is held: whoever had it exclusively has finished laying
    // out, and nobody can start afresh from here on.
    switch (inspect(fd)) {
    case FileState::Current: return true;
    case FileState::NotOurs: refusal = notAStateFile(path); return false;
    case FileState::Empty:
        refusal = {path + " was emptied while a program uses it", "try again: that program writes its state back "
                                                                  "at its next port access"};
        return false;
    case FileState::OtherLayout: break;
    }
    refusal = {path + " holds the simulated port of another version of Kelvo LPT, and a program still uses it",
               "end the programs that use the simulated port, then run: lptsim reset (or set " +
                   std::string(kSimFileVariable) + " to another path)"};
    return false;
}

} // namespace

// Holds the access lock for one access, where it can be had within the wait.
class SimPort::Access {
public:
    explicit Access(SimPort& port) : port_(port)
    {
        // After a failed wait the next access tries without waiting, so a stuck program costs one
        // wait of 1000 ms rather than one per access. The first success clears blocked_ and brings
        // the full wait back.
        locked_ = lockByteWithin(port.fd_, kAccessLockByte, LockKind::Exclusive, port.blocked_ ? 0 : kAccessLockWaitMs);
        port.blocked_ = !locked_;
        if (!locked_)
            port.tell(port.toldBlocked_, "another program has held " + port.path_ + " for more than " +
                                              std::to_string(kAccessLockWaitMs) +
                                              " ms; the port goes on without waiting for it");
    }
    ~Access()
    {
        // Unlocks only what this access locked, as an access may have gone on without the lock.
        if (locked_)
            unlockByte(port_.fd_, kAccessLockByte);
    }
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

private:
    SimPort& port_;
    bool locked_;
};

// The users lock comes before the first read, so the registers cannot be taken from a file that is
// half laid out. From the constructor on, the SimPort owns the descriptor.
std::unique_ptr<SimPort> SimPort::open(const std::string& path, Refusal& refusal)
{
    const int fd = openStateFile(path, refusal);
    if (fd < 0)
        return nullptr;
    Registers registers {};
    if (!joinUsers(fd, path, refusal) || !readAllAt(fd, &registers, sizeof registers, kRegistersOffset)) {
        // joinUsers gives its own reason, so an empty one means that reading the registers failed.
        // This relies on the caller passing in an empty refusal.
        if (refusal.reason.empty())
            refusal = {"cannot read " + path + ": " + std::strerror(errno), otherPathFix(path, "remove")};
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SimPort>(new SimPort(fd, path, registers));
}

// Needs the users lock exclusively, so a SimPort open on the same file, even in this process,
// makes it refuse.
bool SimPort::reset(const std::string& path, Refusal& refusal)
{
    const int fd = openStateFile(path, refusal);
    if (fd < 0)
        return false;
    bool done = false;
    if (!tryLockByte(fd, kUsersLockByte, LockKind::Exclusive))
        refusal = {path + " is in use by another program (a Kelvo LPT window, lptrun or lptsim)",
                   "end the programs that use the simulated port, then run lptsim reset again"};
    else if (inspect(fd) == FileState::NotOurs)
        refusal = notAStateFile(path);
    else if (!(done = layOutAfresh(fd)))
        refusal = cannotWrite(path);
    // Closing also gives up the users lock, so it comes after the layout is written.
    close(fd);
    return done;
}

SimPort::SimPort(int fd, std::string path, const Registers& registers)
    : fd_(fd), path_(std::move(path)), last_(registers)
{
    // Registers is private to SimPort, so SimLayout holds plain bytes in its place and the sizes
    // are compared here, in a member.
    static_assert(sizeof(Registers) == sizeof(SimLayout::registers) && sizeof(Record) == 16, "the file's layout");
}

SimPort::~SimPort()
{
    // Closing the descriptor ends the shared users lock, after which another program may lay the
    // file out afresh.
    close(fd_);
}

// Each flag lasts for the life of the port, so a condition that goes away and returns is not told
// again.
void SimPort::tell(bool& told, const std::string& what)
{
    if (!told)
        std::fprintf(stderr, "simulated port: %s\n", what.c_str());
    told = true;
}

// Begins every port operation, since another process may have changed the registers since the last
// one. It may also write: a damaged file is repaired here, even for a mere snapshot.
SimPort::Registers SimPort::load()
{
    struct {
        SimStateHeader header;
        uint8_t formerLock[52];
        Registers registers;
    } head {};
    static_assert(sizeof head == kRegistersOffset + sizeof(Registers), "header and registers in one read");
    // Header and registers come in one read, and last_ is replaced only when the header matches,
    // so damaged bytes do not become the state to recover from.
    if (readAllAt(fd_, &head, sizeof head, 0) && std::memcmp(&head.header, &kCurrentHeader, sizeof kCurrentHeader) == 0) {
        last_ = head.registers;
        return last_;
    }
    // Cut short or overwritten by something that is not the port: put our last state back for every user.
    tell(toldDamage_, path_ + " was cut short or overwritten while in use; the port goes on from its last state "
                              "and writes it back");
    struct stat st {};
    // Resized only when the length is wrong. The ring is not rebuilt: records that were cut off
    // read as zeros afterwards, while traceCount returns from last_.
    if (fstat(fd_, &st) == 0 && static_cast<size_t>(st.st_size) != sizeof(SimLayout))
        (void)!ftruncate(fd_, sizeof(SimLayout));
    head = {kCurrentHeader, {}, last_};
    writeAllAt(fd_, &head, sizeof head, 0);
    return last_;
}

// Expects the registers from a load under the same Access; older ones would undo what another
// process wrote in between.
void SimPort::store(const Registers& registers)
{
    last_ = registers;
    writeAllAt(fd_, &registers, sizeof registers, kRegistersOffset);
}

// Raises traceCount only in the caller's copy, so a store must follow or the entry is not counted.
void SimPort::record(Registers& registers, bool write, uint16_t address, uint8_t value)
{
    const Record entry {monotonicNs(), address, value, static_cast<uint8_t>(write), 0};
    // The count modulo 4096 picks the slot: with 4096 accesses recorded, the next goes to slot 0
    // and replaces the oldest.
    writeAllAt(fd_, &entry, sizeof entry, kTraceOffset + (registers.traceCount % kTraceCapacity) * sizeof(Record));
    ++registers.traceCount;
}

// A write to an address other than the data or control port changes no register but is still
// traced.
void SimPort::out(uint16_t address, uint8_t value)
{
    Access access(*this);
    Registers registers = load();
    if (address == DataPort)
        registers.data = value;
    else if (address == ControlPort)
        registers.control = value;
    record(registers, true, address, value);
    store(registers);
}

uint8_t SimPort::in(uint16_t address)
{
    Access access(*this);
    Registers registers = load();
    // Stays the answer for an address that is none of the three registers.
    uint8_t value = kFloatingBus;
    if (address == DataPort)
        value = registers.data;
    else if (address == StatusPort)
        value = statusRegister(pinsSeen(registers.data, registers.pins, registers.loopback != 0));
    else if (address == ControlPort)
        value = registers.control;
    record(registers, false, address, value);
    store(registers);
    return value;
}

// Adds nothing to the trace, so watching the port does not push out recorded accesses.
SimSnapshot SimPort::snapshot()
{
    Access access(*this);
    const Registers registers = load();
    return {registers.data, registers.control, pinsSeen(registers.data, registers.pins, registers.loopback != 0),
            registers.loopback != 0};
}

void SimPort::setPins(uint8_t mask, uint8_t levels)
{
    Access access(*this);
    Registers registers = load();
    // Only lines in mask change: pins 0x1F with mask 0x10 and levels 0 become 0x0F, so BUSY goes
    // low and the rest stay high.
    registers.pins = static_cast<uint8_t>(((registers.pins & ~mask) | (levels & mask)) & kAllLines);
    store(registers);
}

// The pins set by setPins are kept while the plug is on and count again once it is off.
void SimPort::setLoopback(bool on)
{
    Access access(*this);
    Registers registers = load();
    registers.loopback = on ? 1 : 0;
    store(registers);
}

std::vector<TraceEntry> SimPort::trace(uint64_t& dropped)
{
    Access access(*this);
    const Registers registers = load();
    std::vector<Record> ring(kTraceCapacity); // what the file lacks reads as empty records
    (void)!pread(fd_, ring.data(), ring.size() * sizeof(Record), kTraceOffset);
    const uint64_t count = registers.traceCount;
    // With 5000 accesses counted, first is 904: entries 904 to 4999 are returned and 904 reported
    // as dropped. With 10 counted, min keeps the subtraction from going below 0.
    const uint64_t first = count - std::min<uint64_t>(count, kTraceCapacity);
    std::vector<TraceEntry> entries;
    entries.reserve(static_cast<size_t>(count - first));
    for (uint64_t i = first; i < count; ++i) {
        // The same modulo as in record, so the copy starts at the oldest slot and wraps: entry 904
        // is in slot 904, entry 4096 in slot 0.
        const Record& r = ring[i % kTraceCapacity];
        entries.push_back({r.monotonicNs, r.write != 0, r.address, r.value});
    }
    dropped = first;
    return entries;
}

// Resets the count alone. Old records stay in the file, but trace reads only entries below the
// count.
void SimPort::clearTrace()
{
    Access access(*this);
    Registers registers = load();
    registers.traceCount = 0;
    store(registers);
}

} // namespace inpout
