#include "drivers/sim/readysignal.h"

#include <linux/io_uring.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace inpout {

namespace {

// Room for the wake-ups of a busy tenth of a second between two looks; more only fill the kernel's overflow list.
constexpr uint32_t kCompletionEntries = 64;
constexpr size_t kPageSize = 4096;
// A ring's worth of the kernel's overflow list moves in each round; beyond these the poll is given up as ended.
constexpr int kOverflowRounds = 64;

// Which thread this is, unique for the process's lifetime (a thread's pthread_t may be handed to a later one).
uint64_t thisThread()
{
    static std::atomic<uint64_t> threadsSeen {0};
    thread_local uint64_t id = 0;
    if (id == 0)
        id = ++threadsSeen;
    return id;
}

template <typename T>
T* at(void* base, uint32_t offset)
{
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

int enter(int ring, unsigned toSubmit, unsigned flags)
{
    return static_cast<int>(syscall(__NR_io_uring_enter, ring, toSubmit, 0, flags, nullptr, 0));
}

} // namespace

ReadySignal::ReadySignal(int fd) : fd_(fd)
{
    void* page = mmap(nullptr, kPageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return;
    ownerPage_ = static_cast<volatile uint8_t*>(page);
    if (madvise(page, kPageSize, MADV_WIPEONFORK) != 0)
        return;
    *ownerPage_ = 1;
    io_uring_params params {};
    params.flags = IORING_SETUP_CQSIZE;
    params.cq_entries = kCompletionEntries;
    ring_ = static_cast<int>(syscall(__NR_io_uring_setup, 2, &params));
    if (ring_ < 0)
        return;
    if (!(params.features & IORING_FEAT_SINGLE_MMAP) || !map(params) || !arm())
        release();
}

ReadySignal::~ReadySignal()
{
    release();
    if (ownerPage_)
        munmap(const_cast<uint8_t*>(ownerPage_), kPageSize);
}

bool ReadySignal::map(const io_uring_params& params)
{
    ringsSize_ = std::max(params.sq_off.array + params.sq_entries * sizeof(uint32_t),
                          params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe));
    rings_ = mmap(nullptr, ringsSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring_, IORING_OFF_SQ_RING);
    if (rings_ == MAP_FAILED) {
        rings_ = nullptr;
        return false;
    }
    entriesSize_ = params.sq_entries * sizeof(io_uring_sqe);
    entries_ = mmap(nullptr, entriesSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring_, IORING_OFF_SQES);
    if (entries_ == MAP_FAILED) {
        entries_ = nullptr;
        return false;
    }
    submitTail_ = at<uint32_t>(rings_, params.sq_off.tail);
    submitMask_ = at<uint32_t>(rings_, params.sq_off.ring_mask);
    submitArray_ = at<uint32_t>(rings_, params.sq_off.array);
    submitFlags_ = at<uint32_t>(rings_, params.sq_off.flags);
    completeHead_ = at<uint32_t>(rings_, params.cq_off.head);
    completeTail_ = at<uint32_t>(rings_, params.cq_off.tail);
    completeMask_ = at<uint32_t>(rings_, params.cq_off.ring_mask);
    completions_ = at<io_uring_cqe>(rings_, params.cq_off.cqes);
    return true;
}

io_uring_sqe* ReadySignal::nextEntry(uint32_t& tail)
{
    const uint32_t index = tail++ & *submitMask_;
    auto* entry = static_cast<io_uring_sqe*>(entries_) + index;
    std::memset(entry, 0, sizeof *entry);
    submitArray_[index] = index;
    return entry;
}

bool ReadySignal::arm()
{
    uint32_t tail = *submitTail_;
    unsigned count = 0;
    if (generation_ > 0) {
        // The poll armed before belongs to another thread, or to none: it goes, so that wake-ups are told once.
        io_uring_sqe* removal = nextEntry(tail);
        removal->opcode = IORING_OP_POLL_REMOVE;
        removal->addr = generation_;
        ++count;
    }
    io_uring_sqe* poll = nextEntry(tail);
    poll->opcode = IORING_OP_POLL_ADD;
    poll->fd = fd_;
    poll->poll32_events = POLLIN;
    poll->len = IORING_POLL_ADD_MULTI;
    poll->user_data = ++generation_;
    ++count;
    __atomic_store_n(submitTail_, tail, __ATOMIC_RELEASE);
    armedBy_ = thisThread();
    return enter(ring_, count, 0) == int(count);
}

bool ReadySignal::takeEntries()
{
    bool live = true;
    // Entries the ring had no room for wait in the kernel's list until it is asked to move them in.
    for (int round = 0; round < kOverflowRounds; ++round) {
        uint32_t head = *completeHead_;
        const uint32_t tail = __atomic_load_n(completeTail_, __ATOMIC_ACQUIRE);
        for (; head != tail; ++head) {
            const io_uring_cqe& entry = completions_[head & *completeMask_];
            if (entry.user_data == generation_ && !(entry.flags & IORING_CQE_F_MORE))
                live = false;
        }
        __atomic_store_n(completeHead_, head, __ATOMIC_RELEASE);
        if (!(__atomic_load_n(submitFlags_, __ATOMIC_ACQUIRE) & IORING_SQ_CQ_OVERFLOW))
            return live;
        enter(ring_, 0, IORING_ENTER_GETEVENTS);
    }
    return false;
}

bool ReadySignal::maybeReady()
{
    if (ring_ < 0 || *ownerPage_ != 1)
        return true;
    // The kernel posts a wake-up when the thread that armed the poll next leaves the kernel: only that thread
    // may take an empty ring for quiet.
    const bool armedHere = armedBy_ == thisThread();
    if (armedHere && *completeHead_ == __atomic_load_n(completeTail_, __ATOMIC_ACQUIRE) &&
        !(__atomic_load_n(submitFlags_, __ATOMIC_ACQUIRE) & IORING_SQ_CQ_OVERFLOW))
        return false;
    // Woken, or the poll ended (the ring overflowed) or is another thread's: this thread arms a new one. What
    // replacing it posts is taken at once; it all happened before the caller's own look, which follows.
    if ((!takeEntries() || !armedHere) && !(arm() && takeEntries()))
        release();
    return true;
}

void ReadySignal::release()
{
    if (entries_)
        munmap(entries_, entriesSize_);
    if (rings_)
        munmap(rings_, ringsSize_);
    entries_ = nullptr;
    rings_ = nullptr;
    if (ring_ >= 0)
        close(ring_);
    ring_ = -1;
}

} // namespace inpout
