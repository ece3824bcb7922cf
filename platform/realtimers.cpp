#include "platform/realtimers.h"

#include "platform/clockwait.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

// A sleeper that slept long wakes later, so a plain sleep spins its last 1 %, 0.2 to 1 ms.
constexpr int64_t kSleepSpinMinimumNs = 200000;
constexpr int64_t kSleepSpinMaximumNs = 1000000;
constexpr int64_t kSleepSpinPerSleep = 100;

void armTimerFd(int fd, int64_t atNs)
{
    itimerspec wakeAt{};
    wakeAt.it_value = monotonicTimespec(atNs); // all zero disarms
    timerfd_settime(fd, TFD_TIMER_ABSTIME, &wakeAt, nullptr);
}

// Empties a timerfd or an eventfd; how many expirations or wake-ups it counted does not matter.
void drain(int fd)
{
    uint64_t count = 0;
    while (read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

void fatal(const char* what)
{
    std::perror(what);
    std::abort();
}

} // namespace

RealMultimediaTimers::RealMultimediaTimers(const MakeWakeRelay& makeRelay)
{
    // The kernel would otherwise let every wake-up of this thread come up to 50 us late, to batch it with others;
    // the lead would then have to spin that out at every deadline.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // The user-interface thread only ever polls it, and so may a relay.
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ < 0)
        fatal("timerfd_create");
    int waitFd = timerFd_;
    if (makeRelay) {
        relay_ = makeRelay(timerFd_);
        waitFd = relay_->wakeFd();
    }
    notifier_ = std::make_unique<QSocketNotifier>(waitFd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { onWake(); });
}

RealMultimediaTimers::~RealMultimediaTimers()
{
    notifier_.reset();
    relay_.reset();
    close(timerFd_);
}

bool RealMultimediaTimers::getDevCaps(TimerCaps& caps)
{
    caps = kTimerServiceCaps;
    return true;
}

TimerInstant RealMultimediaTimers::now() const
{
    return monotonicNowNs();
}

uint32_t RealMultimediaTimers::setEventFrom(TimerInstant from, uint32_t delayMs, uint32_t /*resolutionMs*/,
                                           TimerWork work, TimerKind kind)
{
    if (delayMs < kTimerServiceCaps.periodMin || delayMs > kTimerServiceCaps.periodMax)
        return 0;
    const int64_t delayNs = int64_t(delayMs) * kNsPerMs;
    const int64_t deadlineNs = from + delayNs;
    const uint32_t id = schedule_.add(deadlineNs, kind == TimerKind::Periodic ? delayNs : 0, std::move(work));
    // Only a deadline that needs an earlier wake-up costs a system call; none wakes a thread.
    if (armedForNs_ == 0 || deadlineNs - leadFor(deadlineNs - monotonicNowNs()).ns() < armedForNs_)
        armWake();
    return id;
}

bool RealMultimediaTimers::killEvent(uint32_t id)
{
    // The wake-up armed for it may stay: it finds nothing due and arms for the next.
    return schedule_.kill(id);
}

void RealMultimediaTimers::armWake()
{
    const std::optional<TimerSchedule::Next> next = schedule_.next();
    const int64_t nowNs = monotonicNowNs();
    WakeLead& lead = leadFor(next ? next->deadlineNs - nowNs : 0);
    const int64_t wakeNs = next ? std::max<int64_t>(next->deadlineNs - lead.ns(), 1) : 0;
    if (wakeNs == armedForNs_)
        return;
    armTimerFd(timerFd_, wakeNs);
    armedForNs_ = wakeNs;
    armedLead_ = &lead;
    armedAhead_ = next && wakeNs > nowNs;
}

void RealMultimediaTimers::onWake()
{
    drain(notifier_->socket());
    const int64_t wokeNs = monotonicNowNs();
    // Lateness tells how this machine wakes a sleeper only when the thread slept through the moment; busy with
    // work then, it came as soon as the work let it.
    if (armedAhead_ && wokeNs >= armedForNs_ && workDepth_ == 0 && lastWorkEndNs_ <= armedForNs_)
        armedLead_->record(wokeNs - armedForNs_);
    armedAhead_ = false;
    armedForNs_ = 0; // fired, or about to be armed anew
    const std::optional<TimerSchedule::Next> next = schedule_.next();
    if (!next || next->deadlineNs - wokeNs > armedLead_->ns()) {
        armWake(); // what it was armed for was killed, or the lead shrank
        return;
    }
    // Taken before the spin, so that only the work itself is left to start at the deadline.
    const std::shared_ptr<const TimerWork> work = schedule_.take(*next, std::max(wokeNs, next->deadlineNs));
    if (!work || !*work) {
        armWake();
        return;
    }
    spinUntilNs(next->deadlineNs);
    ++runs_;
    // The next wake-up is armed after the work, not before: arming takes microseconds (on a virtual machine a
    // trip through the hypervisor) that would make this work late. Work that arms a timer arms it at once.
    struct Running {
        RealMultimediaTimers& service;
        explicit Running(RealMultimediaTimers& s) : service(s) { ++service.workDepth_; }
        ~Running()
        {
            --service.workDepth_;
            service.lastWorkEndNs_ = monotonicNowNs();
            service.armWake();
        }
    } running(*this);
    (*work)();
}

QtWindowTimers::QtWindowTimers(QObject* parent) : QObject(parent)
{
}

void QtWindowTimers::setTimer(uint32_t id, uint32_t intervalMs, TimerWork work)
{
    killTimer(id);
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(std::clamp(intervalMs, kWindowTimerMinimumMs, kWindowTimerMaximumMs)));
    connect(timer, &QTimer::timeout, timer, [work = std::move(work)] {
        if (work)
            work();
    });
    timers_[id] = timer;
    timer->start();
}

void QtWindowTimers::killTimer(uint32_t id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    // The work may be killing its own timer from inside its timeout, so the timer goes later.
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

bool QtWindowTimers::isTimerSet(uint32_t id) const
{
    return timers_.count(id) > 0;
}

uint32_t QtWindowTimers::intervalMs(uint32_t id) const
{
    const auto it = timers_.find(id);
    return it == timers_.end() ? 0 : static_cast<uint32_t>(it->second->interval());
}

void RealSleeper::sleepMs(uint32_t ms)
{
    // The send pulse's width and everything timed after it depend on this ending on time, not 50 us late.
    const int64_t deadlineNs = monotonicNowNs() + int64_t(ms) * kNsPerMs;
    const int64_t sleepNs = int64_t(ms) * kNsPerMs;
    const int64_t spinNs = std::clamp(sleepNs / kSleepSpinPerSleep, kSleepSpinMinimumNs, kSleepSpinMaximumNs);
    if (sleepNs > spinNs)
        sleepUntilNs(deadlineNs - spinNs);
    spinUntilNs(deadlineNs);
}

} // namespace platform
