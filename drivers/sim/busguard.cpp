#include "drivers/sim/busguard.h"

#include <csignal>

namespace inpout {

thread_local BusGuardFrame* tBusGuard __attribute__((tls_model("initial-exec"))) = nullptr;

namespace {

struct sigaction previous {};

// Only async-signal-safe calls from here on.
void passOn(int signal, siginfo_t* info, void* context)
{
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: a fault raises itself again when the instruction is retried; a sent signal must be
    // raised again. A fault cannot be ignored (it would be retried for ever), so it is handled as by default.
    const bool sent = info->si_code <= 0;
    if (sent && previous.sa_handler == SIG_IGN)
        return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGBUS, &standard, nullptr);
    if (sent)
        raise(SIGBUS);
}

void onBusError(int signal, siginfo_t* info, void* context)
{
    BusGuardFrame* frame = tBusGuard;
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    if (frame && info->si_code > 0 && at >= frame->begin && at < frame->end)
        siglongjmp(frame->resume, 1);
    passOn(signal, info, context);
}

bool install()
{
    struct sigaction ours {};
    ours.sa_sigaction = onBusError;
    ours.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&ours.sa_mask);
    return sigaction(SIGBUS, &ours, &previous) == 0;
}

} // namespace

bool busGuardInPlace()
{
    static const bool installed = install();
    struct sigaction now {};
    return installed && sigaction(SIGBUS, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) &&
           now.sa_sigaction == onBusError;
}

} // namespace inpout
