#include "tools/lptrun/stopsignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t caught = 0;

void remember(int signal)
{
    if (caught == 0)
        caught = signal;
}

} // namespace

void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = remember;
    action.sa_flags = SA_RESTART; // the run goes on to its next check; no call of it fails with EINTR
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int stopSignal()
{
    return caught;
}
