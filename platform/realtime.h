#pragma once
// Whether a thread runs real-time, told in one line for a person.
#include <QString>

#include <optional>
#include <sys/types.h>

namespace platform {

struct RealtimePriority {
    enum class Outcome {
        NotAsked,
        Inherited,            // the thread runs real-time already, as the whole program does (under chrt, say)
        Granted,              // by the system itself: RLIMIT_RTPRIO or privilege
        GrantedByRealtimeKit, // through RealtimeKit on the system bus (the benchmarks' relay thread)
        Refused,
    };
    Outcome outcome = Outcome::NotAsked;
    int priority = 0;
    QString refusal; // why, when refused

    bool granted() const
    {
        return outcome == Outcome::Inherited || outcome == Outcome::Granted || outcome == Outcome::GrantedByRealtimeKit;
    }
    // One line for a person: what the timer thread got, and why not when it got nothing.
    QString describe() const;
};

// The thread's real-time priority (Inherited) when it runs real-time already; nothing otherwise.
std::optional<RealtimePriority> runningRealtime(pid_t tid);
RealtimePriority refusedRealtime(const QString& why);
// The calling process's RLIMIT_RTPRIO, as a refusal names it.
QString rtprioLimit();

// How the calling thread runs: real-time already (Inherited, as under chrt), or not (Refused, with the limit that
// would allow it). Asks for nothing.
RealtimePriority priorityOfCallingThread();

} // namespace platform
