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
        turnStarts_.push_back(lateness.size());
    }
    void endTurn()
    {
        const int64_t cpuNs = processCpuNs() - turnCpuNs_;
        const int64_t wallNs = monotonicNowNs() - turnWallNs_;
        cpuNs_ += cpuNs;
        wallNs_ += wallNs;
        turnCpuPercent.push_back(wallNs > 0 ? 100.0 * double(cpuNs) / double(wallNs) : 0.0);
    }

    const std::string& name() const { return name_; }
    Samples samples() const { return Samples(lateness); }
    // A percentile of each turn's lateness in us; a turn's lateness may be added after it ended.
    std::vector<double> turnPercentileUs(double p) const
    {
        std::vector<double> figures;
        for (size_t turn = 0; turn < turnStarts_.size(); ++turn) {
            const size_t end = turn + 1 < turnStarts_.size() ? turnStarts_[turn + 1] : lateness.size();
            const auto first = lateness.begin() + std::ptrdiff_t(turnStarts_[turn]);
            if (end > turnStarts_[turn])
                figures.push_back(us(Samples({first, lateness.begin() + std::ptrdiff_t(end)}).percentile(p)));
        }
        return figures;
    }
    double cpuPercent() const { return wallNs_ > 0 ? 100.0 * double(cpuNs_) / double(wallNs_) : 0.0; }

    std::vector<int64_t> lateness;
    // Each turn's own CPU, for the spread over the turns.
    std::vector<double> turnCpuPercent;

private:
    std::string name_;
    int64_t cpuNs_ = 0;
    int64_t wallNs_ = 0;
    int64_t turnCpuNs_ = 0;
    int64_t turnWallNs_ = 0;
    std::vector<size_t> turnStarts_;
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

// The spread over the turns: each turn's p50, p99 and CPU.
inline void printTurns(const ChainRecord& chain)
{
    if (chain.turnCpuPercent.empty())
        return;
    std::printf("%-34s %6zu %21s %23s %17s\n", chain.name().c_str(), chain.turnCpuPercent.size(),
                spread(chain.turnPercentileUs(50)).c_str(), spread(chain.turnPercentileUs(99)).c_str(),
                spread(chain.turnCpuPercent).c_str());
}

// over's CPU against under's, turn by turn (the chains take their turns one after the other).
inline std::vector<double> cpuRatioByTurn(const ChainRecord& over, const ChainRecord& under)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < over.turnCpuPercent.size() && i < under.turnCpuPercent.size(); ++i)
        if (under.turnCpuPercent[i] > 0)
            ratios.push_back(over.turnCpuPercent[i] / under.turnCpuPercent[i]);
    return ratios;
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
        std::printf("all turns together:\n");
        printHeader();
        for (const ChainRecord* chain : {&sleepOnly, &sleepSpin, &service, &relay, &qtimer})
            printChain(*chain);
        std::printf("min / median / max over the turns:\n%-34s %6s %21s %23s %17s\n", "chain", "turns", "p50 us",
                    "p99 us", "CPU %");
        for (const ChainRecord* chain : {&sleepOnly, &sleepSpin, &service, &relay, &qtimer})
            printTurns(*chain);
        std::printf("CPU of the one-hop service / the bare sleep + spin chain, by turn: %s (aim <= 1.3)\n",
                    spread(cpuRatioByTurn(service, sleepSpin), "%.2f").c_str());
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
