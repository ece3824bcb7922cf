#pragma once
// Real-time scheduling for a thread of ours that only waits and wakes the user-interface thread.
#include <QString>
#include <sys/types.h>

namespace platform {

struct RealtimePriority {
    enum class Outcome {
        NotAsked,
        Inherited,            // the thread runs real-time already, as the whole program does (under chrt, say)
        Granted,              // by the system itself: RLIMIT_RTPRIO or privilege
        GrantedByRealtimeKit, // through RealtimeKit on the system bus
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

// Asks for SCHED_FIFO at the priority for the thread tid of this process: directly, which RLIMIT_RTPRIO or
// privilege allows, else from RealtimeKit, which grants only to processes that limit their real-time threads'
// processor time (RLIMIT_RTTIME; ours block every millisecond). Never fails: the thread then stays as it was.
// Children started later do not inherit the priority.
RealtimePriority raiseToRealtime(pid_t tid, int priority);

// How the calling thread runs: real-time already (Inherited, as under chrt), or not (Refused, with the limit that
// would allow it). Asks for nothing.
RealtimePriority priorityOfCallingThread();

} // namespace platform
