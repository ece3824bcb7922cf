#pragma once
// The timer service woken through a thread of its own at real-time priority, kept to compare with one hop.
#include "platform/realtime.h"
#include "platform/realtimers.h"

#include <thread>

namespace bench {

// Waits on the service's timerfd and wakes the user-interface thread through an eventfd. Nothing else runs here.
class RelayThread final : public platform::RealMultimediaTimers::WakeRelay {
public:
    explicit RelayThread(int timerFd);
    ~RelayThread() override;
    RelayThread(const RelayThread&) = delete;
    RelayThread& operator=(const RelayThread&) = delete;

    int wakeFd() const override { return wakeFd_; }
    // What the thread got when it asked for real-time priority.
    const platform::RealtimePriority& realtimePriority() const { return realtime_; }

    // For the service's constructor; made points at the relay it makes, which lives as long as the service.
    static platform::RealMultimediaTimers::MakeWakeRelay into(RelayThread*& made);

private:
    void run();

    const int timerFd_;
    const int wakeFd_;
    const int stopFd_;
    std::thread thread_;
    platform::RealtimePriority realtime_;
};

} // namespace bench
