#include "platform/realtimers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <sys/prctl.h>
#include <vector>

namespace platform {

namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;

// Waking a sleeping thread takes tens of microseconds, and a delivery needs two wake-ups: the timer thread's
// and the user-interface thread's. So each delivery is posted this long before its deadline, and the receiving
// thread waits out the rest itself; the work then starts at its deadline, never before it.
constexpr int64_t kPostLeadNs = 200000;

// The last stretch before a posting time is slept with clock_nanosleep, which a new timer cannot interrupt.
// A new timer's posting time is at least the shortest delay minus the lead away, so none is missed meanwhile.
constexpr int64_t kFinalApproachNs = int64_t(kTimerServiceCaps.periodMin) * kNsPerMs - kPostLeadNs;

// How close to a deadline a waiting thread stops sleeping and spins on the clock instead: a thread that slept
// long wakes later, so the margin grows with the sleep, up to 1 ms.
constexpr int64_t kSpinMinimumNs = 200000;
constexpr int64_t kSpinMaximumNs = 1000000;
constexpr int64_t kSpinPerSleep = 100; // 1 % of the sleep

// Some microseconds of trying before a lock waiter goes to sleep.
constexpr int kLockSpins = 1000;

void relaxCpu()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

int64_t monotonicNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

void sleepUntilNs(int64_t deadlineNs)
{
    const timespec deadline{static_cast<time_t>(deadlineNs / kNsPerSecond), static_cast<long>(deadlineNs % kNsPerSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// Sleeps to shortly before the deadline, then spins to it: returns at the deadline, give or take a clock read.
void waitUntilNs(int64_t deadlineNs)
{
    const int64_t remaining = deadlineNs - monotonicNowNs();
    const int64_t spin = std::clamp(remaining / kSpinPerSleep, kSpinMinimumNs, kSpinMaximumNs);
    if (remaining > spin)
        sleepUntilNs(deadlineNs - spin);
    while (monotonicNowNs() < deadlineNs)
        relaxCpu();
}

const QEvent::Type kDeliveryEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class DeliveryEvent final : public QEvent {
public:
    DeliveryEvent(uint32_t id, uint64_t arming, int64_t deadlineNs)
        : QEvent(kDeliveryEvent), id(id), arming(arming), deadlineNs(deadlineNs)
    {
    }
    const uint32_t id;
    const uint64_t arming;
    const int64_t deadlineNs;
};

} // namespace

void RealMultimediaTimers::SpinningMutex::lock()
{
    for (int spin = 0; spin < kLockSpins; ++spin) {
        if (mutex_.try_lock())
            return;
        relaxCpu();
    }
    mutex_.lock();
}

// Lives on the thread that created the service and runs the posted work there.
class RealMultimediaTimers::Receiver final : public QObject {
public:
    explicit Receiver(RealMultimediaTimers& service) : service_(service) {}

    bool event(QEvent* event) override
    {
        if (event->type() != kDeliveryEvent)
            return QObject::event(event);
        const auto* delivery = static_cast<DeliveryEvent*>(event);
        service_.deliver(delivery->id, delivery->arming, delivery->deadlineNs);
        return true;
    }

private:
    RealMultimediaTimers& service_;
};

RealMultimediaTimers::RealMultimediaTimers() : receiver_(std::make_unique<Receiver>(*this))
{
    thread_ = std::thread([this] { runTimerThread(); });
}

RealMultimediaTimers::~RealMultimediaTimers()
{
    {
        std::lock_guard<SpinningMutex> lock(mutex_);
        stopping_ = true;
        timers_.clear();
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
    // Deleting the receiver also discards the deliveries still queued for it.
    receiver_.reset();
}

bool RealMultimediaTimers::getDevCaps(TimerCaps& caps)
{
    caps = kTimerServiceCaps;
    return true;
}

uint32_t RealMultimediaTimers::allocateId()
{
    // Ids count up and skip 0; after a wrap they also skip ids still in use.
    for (;;) {
        const uint32_t id = nextId_++;
        if (id != 0 && timers_.count(id) == 0)
            return id;
    }
}

uint32_t RealMultimediaTimers::setEvent(uint32_t delayMs, uint32_t /*resolutionMs*/, TimerWork work, TimerKind kind)
{
    if (delayMs < kTimerServiceCaps.periodMin || delayMs > kTimerServiceCaps.periodMax)
        return 0;
    const int64_t delayNs = int64_t(delayMs) * kNsPerMs;
    uint32_t id = 0;
    bool earliest = false;
    {
        std::lock_guard<SpinningMutex> lock(mutex_);
        id = allocateId();
        const int64_t deadline = monotonicNowNs() + delayNs;
        timers_.emplace(id, Timer{nextArming_++, deadline, kind == TimerKind::Periodic ? delayNs : 0,
                                  std::make_shared<const TimerWork>(std::move(work))});
        const auto position = queue_.emplace(deadline, id).first;
        earliest = position == queue_.begin();
    }
    // Only a new earliest deadline changes how long the timer thread has to wait.
    if (earliest)
        wake_.notify_one();
    return id;
}

bool RealMultimediaTimers::killEvent(uint32_t id)
{
    std::lock_guard<SpinningMutex> lock(mutex_);
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return false;
    if (it->second.scheduled)
        queue_.erase({it->second.deadlineNs, id});
    // A delivery already posted finds no timer and is dropped.
    timers_.erase(it);
    return true;
}

void RealMultimediaTimers::runTimerThread()
{
    // Without this the kernel may add 50 us to every wake-up.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::unique_lock<SpinningMutex> lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const int64_t postAt = queue_.begin()->first - kPostLeadNs;
        const int64_t now = monotonicNowNs();
        if (postAt - now > kFinalApproachNs) {
            // Far off: wait on the condition so that a new, earlier timer or the shutdown wakes us.
            wake_.wait_for(lock, std::chrono::nanoseconds(postAt - now - kFinalApproachNs));
        } else if (postAt > now) {
            lock.unlock();
            sleepUntilNs(postAt);
            lock.lock();
        } else {
            postDue(now);
        }
    }
}

void RealMultimediaTimers::postDue(int64_t nowNs)
{
    const auto isDue = [nowNs](int64_t deadlineNs) { return deadlineNs - kPostLeadNs <= nowNs; };
    std::vector<uint32_t> due;
    while (!queue_.empty() && isDue(queue_.begin()->first)) {
        due.push_back(queue_.begin()->second);
        queue_.erase(queue_.begin());
    }
    for (const uint32_t id : due) {
        Timer& timer = timers_.at(id);
        if (timer.deliveryPending) {
            coalesced_.fetch_add(1);
        } else {
            timer.deliveryPending = true;
            QCoreApplication::postEvent(receiver_.get(), new DeliveryEvent(id, timer.arming, timer.deadlineNs),
                                        Qt::HighEventPriority);
            posted_.fetch_add(1);
        }
        if (timer.periodNs == 0) {
            timer.scheduled = false;
            continue;
        }
        // Keep the absolute schedule; deadlines this thread itself overslept fold into the delivery just made.
        timer.deadlineNs += timer.periodNs;
        while (isDue(timer.deadlineNs)) {
            timer.deadlineNs += timer.periodNs;
            coalesced_.fetch_add(1);
        }
        queue_.emplace(timer.deadlineNs, id);
    }
}

void RealMultimediaTimers::deliver(uint32_t id, uint64_t arming, int64_t deadlineNs)
{
    // Posted a little early on purpose. Nothing can kill the timer meanwhile: that happens on this thread.
    waitUntilNs(deadlineNs);
    std::shared_ptr<const TimerWork> work;
    {
        std::lock_guard<SpinningMutex> lock(mutex_);
        const auto it = timers_.find(id);
        if (it == timers_.end() || it->second.arming != arming)
            return;
        Timer& timer = it->second;
        timer.deliveryPending = false;
        work = timer.work;
        if (timer.periodNs == 0)
            timers_.erase(it);
    }
    // Outside the lock: the work may arm and kill timers, its own included.
    if (*work)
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
    waitUntilNs(monotonicNowNs() + int64_t(ms) * kNsPerMs);
}

} // namespace platform
