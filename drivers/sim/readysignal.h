#pragma once
// Whether a descriptor has become readable since the last look, without a system call to ask. A multishot poll
// on an io_uring puts an entry into the completion ring, memory shared with the kernel, each time the descriptor
// is woken; the kernel posts it before the thread that armed it next returns to user space, so a change made by
// this thread or waited for is seen at once. Where io_uring cannot be had, in a forked child (which shares the
// ring), on a thread other than the one that armed the poll (which then arms it anew) or once the poll has ended,
// the answer is "maybe" and the caller asks the descriptor itself.
#include <cstddef>
#include <cstdint>

struct io_uring_cqe;
struct io_uring_sqe;
struct io_uring_params;

namespace inpout {

class ReadySignal {
public:
    explicit ReadySignal(int fd);
    ~ReadySignal();
    ReadySignal(const ReadySignal&) = delete;
    ReadySignal& operator=(const ReadySignal&) = delete;

    // False only when the descriptor has certainly not been woken since the last call.
    bool maybeReady();

    // Whether the kernel's ring is in use (not on a kernel or in a sandbox without io_uring).
    bool ringInUse() const { return ring_ >= 0; }

private:
    bool map(const io_uring_params& params);
    bool arm();
    io_uring_sqe* nextEntry(uint32_t& tail);
    // Takes every entry the kernel posted; false when the poll armed last has ended.
    bool takeEntries();
    void release();

    int fd_;
    int ring_ = -1;
    void* rings_ = nullptr;
    size_t ringsSize_ = 0;
    void* entries_ = nullptr; // the submission entries
    size_t entriesSize_ = 0;
    uint32_t* submitTail_ = nullptr;
    uint32_t* submitMask_ = nullptr;
    uint32_t* submitArray_ = nullptr;
    uint32_t* submitFlags_ = nullptr;
    uint32_t* completeHead_ = nullptr;
    uint32_t* completeTail_ = nullptr;
    uint32_t* completeMask_ = nullptr;
    io_uring_cqe* completions_ = nullptr;
    // A page a fork leaves zeroed in the child: whether this process is the one whose ring it is.
    volatile uint8_t* ownerPage_ = nullptr;
    uint64_t generation_ = 0; // of the poll armed last; 0 before the first
    uint64_t armedBy_ = 0;    // the thread that armed it
};

} // namespace inpout
