#pragma once
// A guard for accesses to a mapped file that another program may cut short: touching a page past the file's end
// raises SIGBUS, which the guard turns into a return from underBusGuard instead of the end of the process.
#include <atomic>
#include <csetjmp>
#include <cstddef>
#include <cstdint>

namespace inpout {

struct BusGuardFrame {
    sigjmp_buf resume;
    uintptr_t begin;
    uintptr_t end;
};

// The thread's guarded region while it is inside one. Initial-exec: the driver is a dlopen'ed library, where
// the default TLS model may allocate on first use, which a signal handler must not do.
extern thread_local BusGuardFrame* tBusGuard __attribute__((tls_model("initial-exec")));

// Installs the handler the first time (SA_SIGINFO | SA_NODEFER; faults elsewhere go to the handler it replaced)
// and answers whether it is still the process's SIGBUS handler: a host may have put its own in its place.
bool busGuardInPlace();

// Runs work, which must hold nothing that needs destroying: false when a SIGBUS inside [begin, begin + size)
// cut it short. The signal mask is not saved: SA_NODEFER leaves SIGBUS unblocked after the jump back.
template <typename Work>
bool underBusGuard(const void* begin, size_t size, Work&& work)
{
    BusGuardFrame frame;
    frame.begin = reinterpret_cast<uintptr_t>(begin);
    frame.end = frame.begin + size;
    if (sigsetjmp(frame.resume, 0) != 0) {
        tBusGuard = nullptr;
        return false;
    }
    tBusGuard = &frame;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    work();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tBusGuard = nullptr;
    return true;
}

} // namespace inpout
