#pragma once
// Real-time scheduling for the relay thread, which only waits and wakes the user-interface thread.
#include "platform/realtime.h"

namespace bench {

// Asks for SCHED_FIFO at the priority for the thread tid of this process: directly, which RLIMIT_RTPRIO or
// privilege allows, else from RealtimeKit, which grants only to processes that limit their real-time threads'
// processor time (RLIMIT_RTTIME; ours block every millisecond). Never fails: the thread then stays as it was.
// Children started later do not inherit the priority.
platform::RealtimePriority raiseToRealtime(pid_t tid, int priority);

} // namespace bench
