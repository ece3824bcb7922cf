#include "drivers/sim/statefile.h"

#include "drivers/settings.h"
#include "drivers/sim/ofdlock.h"
#include "drivers/sim/pins.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace inpout {

namespace {

std::string anotherPathFix()
{
    return std::string("set ") + kSimFileVariable + " to another path";
}

std::string otherPathFix(const std::string& path, const std::string& firstStep)
{
    return firstStep + " " + path + ", or " + anotherPathFix();
}

bool isOurs(int fd, const std::string& path, Refusal& refusal)
{
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        refusal = {"cannot inspect " + path + ": " + std::strerror(error), "check the path, or " + anotherPathFix()};
        return false;
    }
    // A device, a pipe or a socket may be somebody's: never suggest removing it.
    if (!S_ISREG(st.st_mode)) {
        refusal = {path + " is not a regular file", anotherPathFix()};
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
    if (got < static_cast<ssize_t>(sizeof header.magic) || header.magic != kSimStateMagic)
        return FileState::NotOurs;
    const bool current = got == static_cast<ssize_t>(sizeof header) && header.version == kCurrentHeader.version &&
                         header.size == kCurrentHeader.size;
    return current ? FileState::Current : FileState::OtherLayout;
}

Refusal notAStateFile(const std::string& path)
{
    return {path + " is not a state file of the simulated port",
            anotherPathFix() + ", or remove " + path + " if nothing in it is needed"};
}

Refusal cannotWrite(const std::string& path, const std::string& why)
{
    return {"cannot write " + path + ": " + why, "free some space, or " + anotherPathFix()};
}

// Why a transfer of size bytes stopped at done: the error of the call itself, or how far it got.
std::string shortfall(const char* transfer, ssize_t done, size_t size)
{
    if (done < 0)
        return std::strerror(errno);
    return std::string("short ") + transfer + " (" + std::to_string(done) + " of " + std::to_string(size) + " bytes)";
}

bool truncateTo(int fd, off_t size, std::string* why)
{
    if (ftruncate(fd, size) == 0)
        return true;
    if (why)
        *why = std::strerror(errno);
    return false;
}

SimHead headWith(const SimState& state)
{
    SimHead head {};
    head.header = kCurrentHeader;
    head.registers = state.registers;
    head.registersMark = kRegistersMark;
    head.traceCount = state.traceCount;
    head.traceStart = state.traceCount;
    return head;
}

// Only for a file nobody else has open. Every byte is written, so that no page of the mapping is left for the
// file system to find room for later (a full one would answer a write to the mapping with SIGBUS).
bool layOutAfresh(int fd, std::string* why)
{
    static_assert(std::is_standard_layout_v<SimLayout> && std::is_trivially_copyable_v<SimLayout>, "lives in a file");
    static_assert(sizeof(SimHead) == kTraceOffset && kTraceOffset % 64 == 0 && sizeof(TraceSlot) == 24, "the layout");
    auto fresh = std::make_unique<SimLayout>();
    fresh->head = headWith({kFreshRegisters, 0});
    return truncateTo(fd, sizeof(SimLayout), why) && writeAllAt(fd, fresh.get(), sizeof(SimLayout), 0, why);
}

int openStateFile(const std::string& path, Refusal& refusal)
{
    // O_NOFOLLOW: a planted link must not make us write into someone else's file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            refusal = {path + " is a symbolic link; the simulated port's state must be a plain file",
                       otherPathFix(path, "remove the link")};
        else
            refusal = {"cannot open " + path + ": " + std::strerror(error),
                       "check the path, or " + anotherPathFix()};
        return -1;
    }
    if (!isOurs(fd, path, refusal)) {
        close(fd);
        return -1;
    }
    return fd;
}

// What a file of our layout holds, zeros for what a cut took away.
SimState stateLeftIn(int fd)
{
    SimHead head {};
    (void)!pread(fd, &head, sizeof head, 0);
    return {head.registers, head.traceCount};
}

bool headLeftIn(int fd)
{
    SimHead head {};
    return readHead(fd, head) && headIntact(head);
}

// Becomes one of the file's users, laying it out afresh first when it is nobody else's and not of our layout.
bool joinUsers(int fd, const std::string& path, Refusal& refusal)
{
    if (tryLockByte(fd, kUsersLockByte, LockKind::Exclusive)) {
        const FileState state = inspect(fd);
        if (state == FileState::NotOurs) {
            refusal = notAStateFile(path);
            return false;
        }
        // A cut short file of our layout goes on from what is left of it.
        std::string why;
        const bool ready = state == FileState::Current ? repairStateFile(fd, stateLeftIn(fd), &why) != Repaired::Failed
                                                       : layOutAfresh(fd, &why);
        if (!ready) {
            refusal = cannotWrite(path, why);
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
    switch (inspect(fd)) {
    case FileState::Current:
        if (headLeftIn(fd))
            return true;
        refusal = {path + " was cut short while a program uses it", "try again: that program writes its state back "
                                                                    "at its next port access"};
        return false;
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

bool readHead(int fd, SimHead& head)
{
    return pread(fd, &head, sizeof head, 0) >= static_cast<ssize_t>(offsetof(SimHead, traceCount));
}

bool headIntact(const SimHead& head)
{
    return std::memcmp(&head.header, &kCurrentHeader, sizeof kCurrentHeader) == 0 && head.registersMark == kRegistersMark;
}

Repaired repairStateFile(int fd, const SimState& last, std::string* why)
{
    Repaired done = Repaired::Nothing;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        if (why)
            *why = std::strerror(errno);
        return Repaired::Failed;
    }
    if (static_cast<size_t>(st.st_size) < sizeof(SimLayout)) {
        if (!truncateTo(fd, sizeof(SimLayout), why))
            return Repaired::Failed;
        done = Repaired::Size;
    }
    SimHead head {};
    if (readHead(fd, head) && headIntact(head))
        return done;
    return writeStateHead(fd, last, why) ? Repaired::Head : Repaired::Failed;
}

bool writeStateHead(int fd, const SimState& state, std::string* why)
{
    const SimHead head = headWith(state);
    return writeAllAt(fd, &head, sizeof head, 0, why);
}

bool readAllAt(int fd, void* buffer, size_t size, off_t offset)
{
    return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

bool writeAllAt(int fd, const void* buffer, size_t size, off_t offset, std::string* why)
{
    const ssize_t done = pwrite(fd, buffer, size, offset);
    if (done == static_cast<ssize_t>(size))
        return true;
    if (why)
        *why = shortfall("write", done, size);
    return false;
}

int joinStateFile(const std::string& path, Refusal& refusal)
{
    const int fd = openStateFile(path, refusal);
    if (fd >= 0 && !joinUsers(fd, path, refusal)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool resetStateFile(const std::string& path, Refusal& refusal)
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
    else if (std::string why; !(done = layOutAfresh(fd, &why)))
        refusal = cannotWrite(path, why);
    close(fd);
    return done;
}

} // namespace inpout
