/*
 * Gives a thread real-time scheduling by trying the cheapest way first: a real-time priority it
 * already has is kept, then the kernel is asked directly, and only after a refusal RealtimeKit on
 * the system bus. The reason for the direct refusal is carried along and extended at each later
 * failure, so the final result explains every step. Asking RealtimeKit can lower the real-time
 * limit of the whole process, and that stays so even if the request is then refused.
 */
#include "bench/relay/realtimekit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sched.h>
#include <sys/resource.h>

namespace bench {

namespace {

const QString kKitService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kKitPath = QStringLiteral("/org/freedesktop/RealtimeKit1");
// A desktop's bus answers at once; one that hangs must not hold up the start for long.
constexpr int kBusTimeoutMs = 1000;

// Blocks the calling thread until the answer or the timeout. Failures come back as a message of
// another type than ReplyMessage, so callers have to check the type.
QDBusMessage callKit(QDBusConnection& bus, const QString& interface, const QString& method, const QVariantList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kKitService, kKitPath, interface, method);
    call.setArguments(args);
    return bus.call(call, QDBus::Block, kBusTimeoutMs);
}

// A property of RealtimeKit, or nothing when it cannot be read.
std::optional<qlonglong> kitProperty(QDBusConnection& bus, const QString& name)
{
    const QDBusMessage reply = callKit(bus, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                       {kKitService, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = reply.arguments().first().value<QDBusVariant>().variant().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

platform::RealtimePriority askRealtimeKit(pid_t tid, int wanted, const QString& directRefusal)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return platform::refusedRealtime(directRefusal + QStringLiteral("; no system bus for RealtimeKit"));
    const std::optional<qlonglong> maxPriority = kitProperty(bus, QStringLiteral("Maxplatform::RealtimePriority"));
    const std::optional<qlonglong> maxRtTimeUs = kitProperty(bus, QStringLiteral("RTTimeUSecMax"));
    if (!maxPriority || !maxRtTimeUs || *maxPriority < 1)
        return platform::refusedRealtime(directRefusal + QStringLiteral("; RealtimeKit is not there"));

    // RealtimeKit grants only to a process whose real-time threads cannot hog a processor. The limit counts
    // only threads running real-time, which ours are not while they block.
    rlimit limit{};
    getrlimit(RLIMIT_RTTIME, &limit);
    const rlim_t cap = static_cast<rlim_t>(*maxRtTimeUs);
    // The limit is only ever lowered, as an unprivileged process cannot raise its hard limit
    // again. With a cap of 200,000 us, an unlimited process gets 200,000 for both values, while
    // one with a hard limit of 100,000 is left alone.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > cap) {
        limit.rlim_cur = limit.rlim_max = cap;
        if (setrlimit(RLIMIT_RTTIME, &limit) != 0)
            return platform::refusedRealtime(directRefusal + QStringLiteral("; cannot limit RLIMIT_RTTIME for RealtimeKit"));
    }
    // A wish above the allowed maximum is reduced, not refused: 50 wanted with at most 20 allowed
    // asks for 20, and the result reports 20.
    const int priority = static_cast<int>(std::min<qlonglong>(wanted, *maxPriority));
    // D-Bus matches arguments by exact type, so the thread id goes as 64 bits and the priority as
    // 32 bits, both unsigned.
    const QDBusMessage reply =
        callKit(bus, kKitService, QStringLiteral("MakeThreadRealtime"),
                {QVariant::fromValue(qulonglong(tid)), QVariant::fromValue(quint32(priority))});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return platform::refusedRealtime(directRefusal + QStringLiteral("; RealtimeKit said: ") + reply.errorMessage());
    return {platform::RealtimePriority::Outcome::GrantedByRealtimeKit, priority, {}};
}

} // namespace

platform::RealtimePriority raiseToRealtime(pid_t tid, int priority)
{
    if (const std::optional<platform::RealtimePriority> already = platform::runningRealtime(tid))
        return *already;
    sched_param wanted{};
    wanted.sched_priority = priority;
    // With the reset flag, children the thread forks start with normal scheduling and do not
    // inherit the priority.
    if (sched_setscheduler(tid, SCHED_FIFO | SCHED_RESET_ON_FORK, &wanted) == 0)
        return {platform::RealtimePriority::Outcome::Granted, priority, {}};
    // Saved at once, because the calls that build the text below may change errno.
    const int error = errno;
    const QString direct = QStringLiteral("SCHED_FIFO %1: %2 (%3)")
                               .arg(priority)
                               .arg(QString::fromLocal8Bit(std::strerror(error)), platform::rtprioLimit());
    return askRealtimeKit(tid, priority, direct);
}

} // namespace bench
