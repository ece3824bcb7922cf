#pragma once
// What the timing benchmarks share: chains of 1 ms waits, each link armed when the previous one's work ran,
// measured alike and reported alike. The chains of one benchmark take turns (A B A B ...) in one process, so
// that a noisy stretch of time hits them all.
#include "bench/timers/percentiles.h"
#include "platform/clockwait.h"
#include "platform/wakelead.h"

#include <cstdio>
#include <ctime>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

constexpr int64_t kLinkNs = 1000000;

inline int64_t processCpuNs()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return int64_t(used.tv_sec) * 1000000000 + used.tv_nsec;
}

// One chain's lateness (work start minus deadline) over all its turns, and the processor time the whole
// process used during them: the chain's cost, its helper threads included.
class ChainRecord {
public:
    explicit ChainRecord(std::string name) : name_(std::move(name)) {}

    void beginTurn()
    {
        turnCpuNs_ = processCpuNs();
        turnWallNs_ = monotonicNowNs();
    }
    void endTurn()
    {
        cpuNs_ += processCpuNs() - turnCpuNs_;
        wallNs_ += monotonicNowNs() - turnWallNs_;
    }

    const std::string& name() const { return name_; }
    Samples samples() const { return Samples(lateness); }
    double cpuPercent() const { return wallNs_ > 0 ? 100.0 * double(cpuNs_) / double(wallNs_) : 0.0; }

    std::vector<int64_t> lateness;

private:
    std::string name_;
    int64_t cpuNs_ = 0;
    int64_t wallNs_ = 0;
    int64_t turnCpuNs_ = 0;
    int64_t turnWallNs_ = 0;
};

inline void printHeader()
{
    std::printf("%-34s %6s %9s %9s %9s %9s %7s %6s %6s\n", "chain", "n", "p50 us", "p99 us", "p99.9 us", "max us",
                ">150us", ">1ms", "CPU %");
}

inline void printChain(const ChainRecord& chain)
{
    const Samples s = chain.samples();
    if (s.empty())
        return;
    std::printf("%-34s %6zu %9.1f %9.1f %9.1f %9.1f %7zu %6zu %6.1f\n", chain.name().c_str(), s.size(),
                us(s.percentile(50)), us(s.percentile(99)), us(s.percentile(99.9)), us(s.max()), s.countAbove(150000),
                s.countAbove(1000000), chain.cpuPercent());
}

inline double p99Ratio(const ChainRecord& over, const ChainRecord& under)
{
    const int64_t below = under.samples().percentile(99);
    return below > 0 ? double(over.samples().percentile(99)) / double(below) : 0.0;
}

// The five chains every timing benchmark compares, taking turns: the machine's limit (a bare sleep, and the same
// sleep waking early by a learnt lead and spinning the rest), the service's two deliveries and Qt's own timer.
struct ComparedChains {
    ChainRecord sleepOnly{"bare clock_nanosleep"};
    ChainRecord sleepSpin{"bare sleep + spin (adaptive lead)"};
    ChainRecord service{"timer service, one hop"};
    ChainRecord relay{"timer service, relay thread"};
    ChainRecord qtimer{"QTimer::singleShot precise"};
    platform::WakeLead bareLead;

    // One turn of both bare chains.
    void runBareTurn(long links);
    void print() const
    {
        printHeader();
        for (const ChainRecord* chain : {&sleepOnly, &sleepSpin, &service, &relay, &qtimer})
            printChain(*chain);
    }
};

// How the process is scheduled: under chrt every thread runs real-time.
inline std::string schedulingOfThisThread()
{
    const int policy = sched_getscheduler(0);
    sched_param param{};
    sched_getparam(0, &param);
    if (policy == SCHED_FIFO || policy == SCHED_RR)
        return (policy == SCHED_FIFO ? "SCHED_FIFO " : "SCHED_RR ") + std::to_string(param.sched_priority);
    return "normal (SCHED_OTHER)";
}

// Without this the kernel may add 50 us to every sleep of the calling thread; Qt's timers and the bare chains
// all get the same 1 ns.
inline void useFinestTimerSlack()
{
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

// The machine's limit: a thread that only sleeps to absolute 1 ms deadlines. With a lead it wakes that early
// and spins the rest, the lead learnt as the timer service learns its own.
inline void bareChain(long links, platform::WakeLead* lead, ChainRecord& record)
{
    record.beginTurn();
    for (long i = 0; i < links; ++i) {
        const int64_t deadline = monotonicNowNs() + kLinkNs;
        if (lead) {
            const int64_t wakeAt = deadline - lead->ns();
            platform::sleepUntilNs(wakeAt);
            lead->record(monotonicNowNs() - wakeAt);
            platform::spinUntilNs(deadline);
        } else {
            platform::sleepUntilNs(deadline);
        }
        record.lateness.push_back(monotonicNowNs() - deadline);
    }
    record.endTurn();
}

inline void ComparedChains::runBareTurn(long links)
{
    bareChain(links, nullptr, sleepOnly);
    bareChain(links, &bareLead, sleepSpin);
}

} // namespace bench
