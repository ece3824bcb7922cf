#pragma once
// The real timer service, the real window timers and the real sleep.
#include "platform/timers.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

class QTimer;

namespace platform {

// One timer thread sleeps to absolute deadlines on the monotonic clock and posts each due event to the
// thread that created the service, where its work runs. Nothing else runs on the timer thread.
// A delivery is posted 0.2 ms ahead of its deadline and the receiving thread waits out the rest, so that the
// two thread wake-ups do not make the work late; work never starts before its deadline.
//
// The resolution argument is accepted and not used: every timer gets the best the system offers.
// A periodic timer keeps its absolute schedule (deadline += period). While one of its deliveries is still
// waiting for the user-interface thread, its further deadlines are coalesced into that delivery, so a busy
// user-interface thread gets at most one pending delivery per timer and never a burst of late ones.
//
// Create, use and destroy it on the user-interface thread.
class RealMultimediaTimers final : public MultimediaTimers {
public:
    RealMultimediaTimers();
    // Stops the timer thread; pending timers and deliveries are dropped.
    ~RealMultimediaTimers() override;
    RealMultimediaTimers(const RealMultimediaTimers&) = delete;
    RealMultimediaTimers& operator=(const RealMultimediaTimers&) = delete;

    uint32_t setEvent(uint32_t delayMs, uint32_t resolutionMs, TimerWork work, TimerKind kind) override;
    bool killEvent(uint32_t id) override;
    bool getDevCaps(TimerCaps& caps) override;

    // Deliveries handed to the user-interface thread so far, and deadlines folded into a pending one.
    uint64_t deliveriesPosted() const { return posted_.load(); }
    uint64_t deliveriesCoalesced() const { return coalesced_.load(); }

private:
    class Receiver;
    struct Timer {
        uint64_t arming;    // unique for every setEvent; a delivery of another arming is stale
        int64_t deadlineNs; // CLOCK_MONOTONIC
        int64_t periodNs;   // 0 for one-shots
        std::shared_ptr<const TimerWork> work;
        bool scheduled = true;        // still in the deadline queue
        bool deliveryPending = false; // posted, not yet run
    };

    void runTimerThread();
    // With the lock held: posts every timer whose posting time has come and reschedules the periodic ones.
    void postDue(int64_t nowNs);
    // On the user-interface thread: waits for the deadline, then runs the work unless the timer was killed.
    void deliver(uint32_t id, uint64_t arming, int64_t deadlineNs);
    uint32_t allocateId();

    // Both threads hold the schedule's lock for microseconds; a waiter spins briefly before it sleeps, since
    // being put to sleep and woken again costs far more and would make the next timer late.
    class SpinningMutex {
    public:
        void lock();
        bool try_lock() { return mutex_.try_lock(); }
        void unlock() { mutex_.unlock(); }

    private:
        std::mutex mutex_;
    };

    std::unique_ptr<Receiver> receiver_;
    SpinningMutex mutex_;
    std::condition_variable_any wake_;
    std::map<uint32_t, Timer> timers_;
    std::set<std::pair<int64_t, uint32_t>> queue_; // (deadline, id) of the scheduled timers
    uint32_t nextId_ = 1;
    uint64_t nextArming_ = 1;
    bool stopping_ = false;
    std::atomic<uint64_t> posted_{0};
    std::atomic<uint64_t> coalesced_{0};
    std::thread thread_;
};

// The main window's timers: one precise QTimer per id.
class QtWindowTimers final : public QObject, public WindowTimers {
public:
    explicit QtWindowTimers(QObject* parent = nullptr);

    void setTimer(uint32_t id, uint32_t intervalMs, TimerWork work) override;
    void killTimer(uint32_t id) override;
    bool isTimerSet(uint32_t id) const override;
    // The interval the timer really runs at, after clamping; 0 when it is not set.
    uint32_t intervalMs(uint32_t id) const;

private:
    std::map<uint32_t, QTimer*> timers_;
};

class RealSleeper final : public Sleeper {
public:
    // Blocks the calling thread for ms on the monotonic clock. It sleeps most of the time and spins the last
    // 1 % (0.2 to 1 ms), so that it ends on time even where waking a sleeping thread is slow.
    void sleepMs(uint32_t ms) override;
};

} // namespace platform
