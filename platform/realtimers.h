#pragma once
// The real timer service, the real window timers and the real sleep.
#include "platform/timers.h"
#include "platform/timerschedule.h"
#include "platform/wakelead.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace platform {

// Timer work runs on the thread that created the service (the user-interface thread) at its deadline, never
// before it. A timerfd is armed for the earliest deadline minus a lead learnt from how late this machine's
// wake-ups come (WakeLead), one for short waits and one for long ones, since a long sleeper wakes later; when it
// fires, the thread spins out the rest and runs the work.
//
// The user-interface thread's own event loop waits on the timerfd, one wake-up per event. A relay may wait on it
// instead and wake the user-interface thread itself: the benchmarks compare a real-time relay thread, whose
// second wake-up stays a normal-priority one and measured worse than one hop, so the program uses one hop.
//
// The resolution argument is accepted and not used. A periodic timer keeps its absolute schedule; deadlines
// that pass while the thread is busy fold into one late run, never a burst of them. Arming, killing and running
// all happen on the one thread, so the work of a killed timer never runs, also when its deadline has passed.
// While a timer's work runs, only timers it arms itself can fire: work that runs an event loop of its own
// holds the others until it returns (or throws).
class RealMultimediaTimers final : public MultimediaTimers {
public:
    // Waits on the service's timerfd (non-blocking) and makes wakeFd readable when it fires.
    class WakeRelay {
    public:
        virtual ~WakeRelay() = default;
        virtual int wakeFd() const = 0;
    };
    using MakeWakeRelay = std::function<std::unique_ptr<WakeRelay>(int timerFd)>;

    // Without a relay the user-interface thread waits on the timerfd itself.
    explicit RealMultimediaTimers(const MakeWakeRelay& makeRelay = {});
    // Pending timers are dropped.
    ~RealMultimediaTimers() override;
    RealMultimediaTimers(const RealMultimediaTimers&) = delete;
    RealMultimediaTimers& operator=(const RealMultimediaTimers&) = delete;

    uint32_t setEventFrom(TimerInstant from, uint32_t delayMs, uint32_t resolutionMs, TimerWork work,
                          TimerKind kind) override;
    // CLOCK_MONOTONIC.
    TimerInstant now() const override;
    bool killEvent(uint32_t id) override;
    bool getDevCaps(TimerCaps& caps) override;

    // Work run so far, deadlines folded into late runs, and how early the service wakes for a deadline now.
    uint64_t runs() const { return runs_; }
    uint64_t folded() const { return schedule_.folded(); }
    int64_t shortWaitLeadNs() const { return shortWaitLead_.ns(); }
    int64_t longWaitLeadNs() const { return longWaitLead_.ns(); }

private:
    // The descriptor the user-interface thread waits on became readable.
    void onWake();
    // Arms the timerfd for the earliest deadline less the lead, or disarms it when no timer is set.
    void armWake();
    WakeLead& leadFor(int64_t waitNs) { return waitNs > kLongWaitNs ? longWaitLead_ : shortWaitLead_; }

    // A thread that slept longer wakes later (on a virtual machine, hundreds of microseconds); a lead of up to
    // 10 % of the shortest long wait costs little, since such waits come seldom.
    static constexpr int64_t kLongWaitNs = 5000000;
    static constexpr int64_t kLongWaitLeadMaximumNs = kLongWaitNs / 10;

    TimerSchedule schedule_;
    WakeLead shortWaitLead_;
    WakeLead longWaitLead_{kLongWaitLeadMaximumNs};
    WakeLead* armedLead_ = &shortWaitLead_; // the one the timerfd is armed with
    int timerFd_ = -1;
    std::unique_ptr<WakeRelay> relay_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int64_t armedForNs_ = 0;  // 0 while disarmed
    bool armedAhead_ = false; // armed for a moment still to come: the wake-up's lateness then means something
    int workDepth_ = 0;       // work running, nested event loops included
    int64_t lastWorkEndNs_ = 0;
    uint64_t runs_ = 0;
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
