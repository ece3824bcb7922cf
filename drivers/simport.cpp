#include "drivers/simport.h"

#include "drivers/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace inpout {

struct SimPort::Shared {
    SimStateHeader header;
    // Process-shared and robust: a bench or program that dies holding it does not wedge the others.
    pthread_mutex_t mutex;
    uint8_t data;
    uint8_t control;
    uint8_t pins;
    uint8_t loopback;
    uint64_t traceCount; // accesses recorded since the last clear; the ring keeps the newest
    struct Record {
        uint64_t monotonicNs;
        uint16_t address;
        uint8_t value;
        uint8_t write;
    } trace[kTraceCapacity];
};

class SimPort::Lock {
public:
    explicit Lock(Shared* shared) : mutex_(&shared->mutex)
    {
        if (pthread_mutex_lock(mutex_) == EOWNERDEAD)
            pthread_mutex_consistent(mutex_); // the registers are single bytes: nothing half-written to repair
    }
    ~Lock() { pthread_mutex_unlock(mutex_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pthread_mutex_t* mutex_;
};

namespace {

std::string otherPathFix(const std::string& path, const std::string& firstStep)
{
    return firstStep + " " + path + ", or set " + kSimFileVariable + " to another path";
}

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
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        refusal = {path + " can be accessed by other users (mode " + mode + ", it must be 0600)",
                   "run: chmod 600 " + path};
        return false;
    }
    return true;
}

// Whether the file must be laid out afresh: it is new, or it is ours from another build.
bool needsFreshState(int fd, const std::string& path, size_t size, Refusal& refusal, bool& fresh)
{
    struct stat st {};
    fstat(fd, &st);
    if (st.st_size == 0) {
        fresh = true;
        return true;
    }
    SimStateHeader header {};
    const ssize_t got = pread(fd, &header, sizeof header, 0);
    if (got < static_cast<ssize_t>(sizeof header.magic) || header.magic != kSimStateMagic) {
        refusal = {path + " is not a state file of the simulated port",
                   std::string("set ") + kSimFileVariable + " to another path, or remove " + path +
                       " if nothing in it is needed"};
        return false;
    }
    fresh = got != static_cast<ssize_t>(sizeof header) || header.version != kSimStateVersion || header.size != size ||
            static_cast<size_t>(st.st_size) != size;
    return true;
}

uint64_t monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

std::unique_ptr<SimPort> SimPort::open(const std::string& path, Refusal& refusal)
{
    static_assert(std::is_standard_layout_v<Shared> && std::is_trivially_copyable_v<Shared>, "lives in a file");
    // O_NOFOLLOW: a planted link must not make us write into someone else's file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            refusal = {path + " is a symbolic link; the simulated port's state must be a plain file",
                       otherPathFix(path, "remove the link")};
        else
            refusal = {"cannot open " + path + ": " + std::strerror(errno),
                       std::string("check the path, or set ") + kSimFileVariable + " to another path"};
        return nullptr;
    }
    Shared* shared = nullptr;
    bool fresh = false;
    // Held while the file is checked and laid out, so two processes starting at once agree on it.
    flock(fd, LOCK_EX);
    if (isOurs(fd, path, refusal) && needsFreshState(fd, path, sizeof(Shared), refusal, fresh)) {
        if (fresh && (ftruncate(fd, 0) != 0 || ftruncate(fd, sizeof(Shared)) != 0)) {
            refusal = {"cannot write " + path + ": " + std::strerror(errno),
                       std::string("free some space, or set ") + kSimFileVariable + " to another path"};
        } else {
            void* mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (mapped == MAP_FAILED)
                refusal = {"cannot map " + path + ": " + std::strerror(errno), otherPathFix(path, "remove")};
            else
                shared = static_cast<Shared*>(mapped);
        }
    }
    if (shared && fresh) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(&shared->mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        shared->data = 0;
        shared->control = 0;
        shared->pins = kAllLines; // an unconnected port reads every line high
        shared->loopback = 0;
        shared->traceCount = 0;
        shared->header.version = kSimStateVersion;
        shared->header.size = sizeof(Shared);
        shared->header.magic = kSimStateMagic;
    }
    flock(fd, LOCK_UN);
    close(fd); // the mapping keeps the file
    if (!shared)
        return nullptr;
    return std::unique_ptr<SimPort>(new SimPort(shared));
}

SimPort::~SimPort()
{
    munmap(shared_, sizeof(Shared));
}

void SimPort::record(bool write, uint16_t address, uint8_t value)
{
    Shared::Record& slot = shared_->trace[shared_->traceCount % kTraceCapacity];
    slot = {monotonicNs(), address, value, static_cast<uint8_t>(write)};
    ++shared_->traceCount;
}

void SimPort::out(uint16_t address, uint8_t value)
{
    Lock lock(shared_);
    if (address == DataPort)
        shared_->data = value;
    else if (address == ControlPort)
        shared_->control = value;
    record(true, address, value);
}

namespace {

uint8_t pinsSeen(uint8_t data, uint8_t pins, bool loopback)
{
    // The loopback plug wires D0..D4 to ERROR, SLCT, PE, ACK, BUSY: the same order as the pin bits.
    return loopback ? static_cast<uint8_t>(data & kAllLines) : pins;
}

} // namespace

uint8_t SimPort::in(uint16_t address)
{
    Lock lock(shared_);
    uint8_t value = kFloatingBus;
    if (address == DataPort)
        value = shared_->data;
    else if (address == StatusPort)
        value = statusRegister(pinsSeen(shared_->data, shared_->pins, shared_->loopback));
    else if (address == ControlPort)
        value = shared_->control;
    record(false, address, value);
    return value;
}

SimSnapshot SimPort::snapshot()
{
    Lock lock(shared_);
    return {shared_->data, shared_->control, pinsSeen(shared_->data, shared_->pins, shared_->loopback),
            shared_->loopback != 0};
}

void SimPort::setPins(uint8_t mask, uint8_t levels)
{
    Lock lock(shared_);
    shared_->pins = static_cast<uint8_t>(((shared_->pins & ~mask) | (levels & mask)) & kAllLines);
}

void SimPort::setLoopback(bool on)
{
    Lock lock(shared_);
    shared_->loopback = on ? 1 : 0;
}

std::vector<TraceEntry> SimPort::trace(uint64_t& dropped)
{
    Lock lock(shared_);
    const uint64_t count = shared_->traceCount;
    const uint64_t first = count - std::min<uint64_t>(count, kTraceCapacity);
    std::vector<TraceEntry> entries;
    entries.reserve(static_cast<size_t>(count - first));
    for (uint64_t i = first; i < count; ++i) {
        const Shared::Record& r = shared_->trace[i % kTraceCapacity];
        entries.push_back({r.monotonicNs, r.write != 0, r.address, r.value});
    }
    dropped = first;
    return entries;
}

void SimPort::clearTrace()
{
    Lock lock(shared_);
    shared_->traceCount = 0;
}

} // namespace inpout
