#include "bench/relay/relaythread.h"

#include "bench/relay/realtimekit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace bench {

namespace {

// What RealtimeKit grants at most by default; above the desktop's own threads, below the kernel's.
constexpr int kRelayPriority = 20;

int eventFd()
{
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        std::perror("eventfd");
        std::abort();
    }
    return fd;
}

// Empties a timerfd or an eventfd; how many expirations or wake-ups it counted does not matter.
void drain(int fd)
{
    uint64_t count = 0;
    while (read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

void signal(int fd)
{
    const uint64_t one = 1;
    while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

} // namespace

RelayThread::RelayThread(int timerFd) : timerFd_(timerFd), wakeFd_(eventFd()), stopFd_(eventFd())
{
    std::promise<pid_t> started;
    std::future<pid_t> tid = started.get_future();
    thread_ = std::thread([this, &started] {
        started.set_value(gettid());
        run();
    });
    realtime_ = raiseToRealtime(tid.get(), kRelayPriority);
}

RelayThread::~RelayThread()
{
    signal(stopFd_);
    thread_.join();
    close(stopFd_);
    close(wakeFd_);
}

platform::RealMultimediaTimers::MakeWakeRelay RelayThread::into(RelayThread*& made)
{
    return [&made](int timerFd) {
        auto relay = std::make_unique<RelayThread>(timerFd);
        made = relay.get();
        return relay;
    };
}

void RelayThread::run()
{
    pollfd waits[] = {{timerFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        if (poll(waits, 2, -1) < 0)
            continue; // interrupted
        if (waits[1].revents != 0)
            return;
        if (waits[0].revents != 0) {
            drain(timerFd_);
            signal(wakeFd_);
        }
    }
}

} // namespace bench
