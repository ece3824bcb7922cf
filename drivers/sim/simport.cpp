#include "drivers/sim/simport.h"

#include "drivers/settings.h"
#include "drivers/sim/ofdlock.h"
#include "platform/clockwait.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace inpout {

namespace {

uint8_t pinsSeen(uint8_t data, uint8_t pins, bool loopback)
{
    // The loopback plug wires D0..D4 to ERROR, SLCT, PE, ACK, BUSY: the same order as the pin bits.
    return loopback ? static_cast<uint8_t>(data & kAllLines) : static_cast<uint8_t>(pins & kAllLines);
}

} // namespace

// Holds the access lock for one access, where it can be had within the wait.
class SimPort::Access {
public:
    explicit Access(SimPort& port) : port_(port)
    {
        locked_ = lockByteWithin(port.fd_, kAccessLockByte, LockKind::Exclusive, port.blocked_ ? 0 : kAccessLockWaitMs);
        port.blocked_ = !locked_;
        if (!locked_)
            port.tell(port.toldBlocked_, "another program has held " + port.path_ + " for more than " +
                                              std::to_string(kAccessLockWaitMs) +
                                              " ms; the port goes on without waiting for it");
    }
    ~Access()
    {
        if (locked_)
            unlockByte(port_.fd_, kAccessLockByte);
    }
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

private:
    SimPort& port_;
    bool locked_;
};

std::unique_ptr<SimPort> SimPort::open(const std::string& path, Refusal& refusal)
{
    const int fd = joinStateFile(path, refusal);
    if (fd < 0)
        return nullptr;
    Registers registers {};
    if (!readAllAt(fd, &registers, sizeof registers, kRegistersOffset)) {
        refusal = {"cannot read " + path + ": " + std::strerror(errno),
                   "remove " + path + ", or set " + kSimFileVariable + " to another path"};
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SimPort>(new SimPort(fd, path, registers));
}

bool SimPort::reset(const std::string& path, Refusal& refusal)
{
    return resetStateFile(path, refusal);
}

SimPort::SimPort(int fd, std::string path, const Registers& registers)
    : fd_(fd), path_(std::move(path)), last_(registers)
{
    static_assert(sizeof(Registers) == sizeof(SimLayout::registers) && sizeof(TraceRecord) == 16, "the file's layout");
}

SimPort::~SimPort()
{
    close(fd_);
}

void SimPort::tell(bool& told, const std::string& what)
{
    if (!told)
        std::fprintf(stderr, "simulated port: %s\n", what.c_str());
    told = true;
}

SimPort::Registers SimPort::load()
{
    struct {
        SimStateHeader header;
        uint8_t formerLock[52];
        Registers registers;
    } head {};
    static_assert(sizeof head == kRegistersOffset + sizeof(Registers), "header and registers in one read");
    if (readAllAt(fd_, &head, sizeof head, 0) && std::memcmp(&head.header, &kCurrentHeader, sizeof kCurrentHeader) == 0) {
        last_ = head.registers;
        return last_;
    }
    // Cut short or overwritten by something that is not the port: put our last state back for every user.
    tell(toldDamage_, path_ + " was cut short or overwritten while in use; the port goes on from its last state "
                              "and writes it back");
    struct stat st {};
    if (fstat(fd_, &st) == 0 && static_cast<size_t>(st.st_size) != sizeof(SimLayout))
        (void)!ftruncate(fd_, sizeof(SimLayout));
    head = {kCurrentHeader, {}, last_};
    writeAllAt(fd_, &head, sizeof head, 0);
    return last_;
}

void SimPort::store(const Registers& registers)
{
    last_ = registers;
    writeAllAt(fd_, &registers, sizeof registers, kRegistersOffset);
}

void SimPort::record(Registers& registers, bool write, uint16_t address, uint8_t value)
{
    const TraceRecord entry {static_cast<uint64_t>(platform::monotonicNowNs()), address, value,
                             static_cast<uint8_t>(write), 0};
    writeAllAt(fd_, &entry, sizeof entry, kTraceOffset + (registers.traceCount % kTraceCapacity) * sizeof(TraceRecord));
    ++registers.traceCount;
}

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
    registers.pins = static_cast<uint8_t>(((registers.pins & ~mask) | (levels & mask)) & kAllLines);
    store(registers);
}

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
    std::vector<TraceRecord> ring(kTraceCapacity); // what the file lacks reads as empty records
    (void)!pread(fd_, ring.data(), ring.size() * sizeof(TraceRecord), kTraceOffset);
    const uint64_t count = registers.traceCount;
    const uint64_t first = count - std::min<uint64_t>(count, kTraceCapacity);
    std::vector<TraceEntry> entries;
    entries.reserve(static_cast<size_t>(count - first));
    for (uint64_t i = first; i < count; ++i) {
        const TraceRecord& r = ring[i % kTraceCapacity];
        entries.push_back({r.monotonicNs, r.write != 0, r.address, r.value});
    }
    dropped = first;
    return entries;
}

void SimPort::clearTrace()
{
    Access access(*this);
    Registers registers = load();
    registers.traceCount = 0;
    store(registers);
}

} // namespace inpout
