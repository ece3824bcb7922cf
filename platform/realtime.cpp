/*
 * Reads a thread's scheduling policy from the kernel and turns it into a RealtimePriority, which
 * describe() renders as one line. priorityOfCallingThread tries runningRealtime first and falls
 * back to a refusal that carries the text of rtprioLimit. Nothing here changes a policy or a
 * limit.
 */
#include "platform/realtime.h"

#include <sched.h>
#include <sys/resource.h>

namespace platform {

RealtimePriority refusedRealtime(const QString& why)
{
    return {RealtimePriority::Outcome::Refused, 0, why};
}

QString rtprioLimit()
{
    rlimit rtprio{};
    getrlimit(RLIMIT_RTPRIO, &rtprio);
    return QStringLiteral("RLIMIT_RTPRIO %1")
        .arg(rtprio.rlim_cur == RLIM_INFINITY ? QStringLiteral("unlimited") : QString::number(rtprio.rlim_cur));
}

std::optional<RealtimePriority> runningRealtime(pid_t tid)
{
    // A failed call returns -1, which matches neither policy, so an unknown thread gives nothing,
    // just like one with normal scheduling.
    const int policy = sched_getscheduler(tid);
    if (policy != SCHED_FIFO && policy != SCHED_RR)
        return std::nullopt;
    sched_param current{};
    sched_getparam(tid, &current);
    return RealtimePriority{RealtimePriority::Outcome::Inherited, current.sched_priority, {}};
}

RealtimePriority priorityOfCallingThread()
{
    // Thread id 0 means the calling thread to both sched calls.
    if (const std::optional<RealtimePriority> already = runningRealtime(0))
        return *already;
    return refusedRealtime(QStringLiteral("normal scheduling, ") + rtprioLimit());
}

QString RealtimePriority::describe() const
{
    switch (outcome) {
    case Outcome::NotAsked:
        return QStringLiteral("real-time priority: not asked for");
    case Outcome::Inherited:
        return QStringLiteral("real-time priority: granted, the whole program runs real-time at priority %1")
            .arg(priority);
    case Outcome::Granted:
        return QStringLiteral("real-time priority: granted, SCHED_FIFO %1 for the timer thread").arg(priority);
    case Outcome::GrantedByRealtimeKit:
        return QStringLiteral("real-time priority: granted by RealtimeKit, SCHED_FIFO %1 for the timer thread")
            .arg(priority);
    // Refused alone prints a reason, in the return below the switch.
    case Outcome::Refused:
        break;
    }
    return QStringLiteral("real-time priority: not granted (%1)").arg(refusal);
}

} // namespace platform
