/*
 * Runs timer work from Qt's event loop: arming files the work under a new id, and Qt's callback
 * carries that id back to fire(), which looks the work up. The map decides what is alive, so a
 * timeout whose id is gone does nothing. Each entry's context object ties Qt's pending callback to
 * the entry.
 */
#include "qttimers.h"

#include "platform/clockwait.h"

#include <QTimer>
#include <algorithm>

QtTimerService::~QtTimerService()
{
    for (auto& [id, entry] : timers_)
        delete entry.context;
}

platform::TimerInstant QtTimerService::now() const
{
    return platform::monotonicNowNs();
}

uint32_t QtTimerService::setEventFrom(platform::TimerInstant from, uint32_t delayMs, uint32_t,
                                      platform::TimerWork work, platform::TimerKind kind)
{
    // Zero means refused; ids start at 1.
    if (delayMs < platform::kTimerServiceCaps.periodMin || delayMs > platform::kTimerServiceCaps.periodMax)
        return 0;
    using platform::kNsPerMs;
    const int64_t remainingNs = from + int64_t(delayMs) * kNsPerMs - now();
    // With 9.7 ms left this gives 10, so the shot comes about 0.3 ms late, not early; a deadline
    // already past gives 0.
    const auto firstMs = static_cast<int>(std::max<int64_t>(0, (remainingNs + kNsPerMs - 1) / kNsPerMs));
    const uint32_t id = nextId_++;
    auto* context = new QObject;
    timers_[id] = Entry{context, std::move(work)};
    if (kind == platform::TimerKind::OneShot) {
        QTimer::singleShot(firstMs, Qt::PreciseTimer, context, [this, id, kind] { fire(id, kind); });
    } else {
        auto* timer = new QTimer(context);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, context, [this, id, kind] { fire(id, kind); });
        timer->start(static_cast<int>(delayMs));
    }
    return id;
}

bool QtTimerService::killEvent(uint32_t id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return false;
    // The work may be killing its own timer, so its context goes later; fire() ignores it meanwhile.
    it->second.context->deleteLater();
    timers_.erase(it);
    return true;
}

bool QtTimerService::getDevCaps(platform::TimerCaps& caps)
{
    caps = platform::kTimerServiceCaps;
    return true;
}

void QtTimerService::fire(uint32_t id, platform::TimerKind kind)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    // A copy, because the work may kill its own timer and erase the entry while running.
    platform::TimerWork work = it->second.work;
    if (kind == platform::TimerKind::OneShot) {
        it->second.context->deleteLater();
        timers_.erase(it);
    }
    work();
}
