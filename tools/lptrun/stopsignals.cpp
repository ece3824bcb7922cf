#include "tools/lptrun/stopsignals.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t caught = 0;
// Where the handler tells the event loop, while a StopSignalEvents lives; the handler may only write to it.
int signalPipe[2] = {-1, -1};

void noteSignal(int signal)
{
    if (caught == 0)
        caught = signal;
    if (signalPipe[1] >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    }
}

} // namespace

void catchStopSignals(std::initializer_list<int> numbers)
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    action.sa_flags = SA_RESTART; // the run goes on to its next check; no call of it fails with EINTR
    sigemptyset(&action.sa_mask);
    for (const int signal : numbers)
        sigaction(signal, &action, nullptr);
}

int stopSignal()
{
    return caught;
}

StopSignalEvents::StopSignalEvents(std::initializer_list<int> numbers, std::function<void(int)> onSignal)
    : signals_(numbers), onSignal_(std::move(onSignal))
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(signalPipe[0], &byte, 1) == 1)
            onSignal_(byte);
    });
    catchStopSignals(numbers);
}

StopSignalEvents::~StopSignalEvents()
{
    for (const int signal : signals_)
        std::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
