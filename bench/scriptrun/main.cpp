// A script of SET_DATA rows run by the timed run on the simulated port: how late each row starts against the
// end of the previous row's work plus timerResolution. The script runs in turns on the timer service (both ways
// it can wake the user-interface thread) and on a step timer built on QTimer::singleShot, beside bare sleeping
// threads as the machine's limit, all in one process with 1 ns timer slack.
#include "bench/relay/relaythread.h"
#include "bench/scriptrun/probes.h"
#include "bench/scriptrun/qttimers.h"
#include "bench/timers/chains.h"
#include "bench/timers/privateport.h"
#include "exec/session.h"
#include "platform/realtimers.h"
#include "port/inpout.h"
#include "port/lampsink.h"
#include "port/registers.h"
#include "port/state.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include <string>
#include <thread>

namespace {

using platform::kNsPerMs;

constexpr long kRowsPerTurn = 500;

class BenchHost final : public SessionHost {
public:
    QEventLoop* loop = nullptr;
    QString error;

    void runEnded() override { loop->quit(); }
    void rowError(const RowError& failed) override { error = failed.commentText(); }
};

// One turn of a chain: rowCount rows run on the service. Adds each row's lateness to the chain and each row's
// own work (from its start to the arming of the next step) to work; false when the run went wrong.
bool runTurn(platform::MultimediaTimers& service, PortDriver& driver, int rowCount, bench::ChainRecord& chain,
             std::vector<int64_t>& work)
{
    StampedTimers timers(service);
    MainState state;
    NullLampSink lamps;
    platform::RealSleeper sleeper;
    platform::QtWindowTimers windowTimers;
    BenchHost host;
    StampedRows rows(rowCount);
    Session session(driver, SessionTimers{timers, windowTimers, sleeper}, rows, lamps, state, host);

    QEventLoop loop;
    host.loop = &loop;
    bool timedOut = false;
    // Far beyond what the run needs: a stalled run ends here instead of hanging the benchmark.
    QTimer::singleShot(rowCount * 10 + 10000, &loop, [&] {
        timedOut = true;
        session.endRun();
    });
    QTimer::singleShot(0, &loop, [&] {
        chain.beginTurn();
        session.startRun();
    });
    loop.exec();
    chain.endTurn();

    const auto lastData = static_cast<uint8_t>(driver.Inp32(DataPort));
    const auto expectedData = static_cast<uint8_t>((rowCount - 1) % 256);
    if (timedOut || !host.error.isEmpty() || rows.starts.size() != size_t(rowCount) ||
        timers.arms.size() != rows.starts.size() || lastData != expectedData) {
        std::fprintf(stderr, "%s: the run went wrong: %zu of %d rows ran, %zu steps armed, last data %u not %u%s%s\n",
                     chain.name().c_str(), rows.starts.size(), rowCount, timers.arms.size(), lastData, expectedData,
                     timedOut ? ", timed out" : "", host.error.isEmpty() ? "" : qPrintable(", row error " + host.error));
        return false;
    }
    // Row i was armed by arm i: the start for the first row, the end of row i - 1's work for the others.
    for (size_t i = 0; i < rows.starts.size(); ++i)
        chain.lateness.push_back(rows.starts[i] - (timers.arms[i] + state.timerResolution * kNsPerMs));
    for (size_t i = 0; i + 1 < rows.starts.size(); ++i)
        work.push_back(timers.arms[i + 1] - rows.starts[i]);
    return true;
}

const char* verdict(bool met)
{
    return met ? "met" : "missed";
}

} // namespace

int main(int argc, char** argv)
{
    const long rowCount = bench::optionValue(argc, argv, "--rows", 10000);
    QCoreApplication app(argc, argv);

    QTemporaryDir simDir;
    const std::unique_ptr<InpoutLibrary> driver = bench::loadPrivateSimulatedPort(simDir);
    if (!driver)
        return 1;

    bench::useFinestTimerSlack();
    const std::string loadBefore = bench::machineLoad();
    platform::RealMultimediaTimers direct;
    bench::RelayThread* relay = nullptr;
    platform::RealMultimediaTimers relayed(bench::RelayThread::into(relay));
    QtTimerService qtTimers;
    bench::ComparedChains chains;
    std::vector<int64_t> work;
    std::vector<int64_t> otherWork;
    for (long done = 0; done < rowCount; done += kRowsPerTurn) {
        const int rows = static_cast<int>(std::min(kRowsPerTurn, rowCount - done));
        chains.runBareTurn(rows);
        if (!runTurn(direct, *driver, rows, chains.service, work) ||
            !runTurn(relayed, *driver, rows, chains.relay, otherWork) ||
            !runTurn(qtTimers, *driver, rows, chains.qtimer, otherWork))
            return 1;
    }

    std::printf("%ld SET_DATA rows per chain on the simulated port, taking turns %ld rows at a time; lateness against "
                "the end of the previous row + timerResolution; %u cores; main thread %s\n",
                rowCount, kRowsPerTurn, std::thread::hardware_concurrency(), bench::schedulingOfThisThread().c_str());
    std::printf("machine before: %s; after: %s\n", loadBefore.c_str(), bench::machineLoad().c_str());
    std::printf("relay thread: %s\n", qPrintable(relay->realtimePriority().describe()));
    chains.print();
    const bench::Samples rowWork(std::move(work));
    std::printf("a row's own work on the one-hop service: p50 %.1f us, p99 %.1f us, max %.1f us; lead at the end "
                "%.1f us\n",
                bench::us(rowWork.percentile(50)), bench::us(rowWork.percentile(99)), bench::us(rowWork.max()),
                bench::us(direct.shortWaitLeadNs()));

    const bench::ChainRecord& service = chains.service;
    const bench::Samples s = service.samples();
    const double againstLimit = bench::p99Ratio(service, chains.sleepSpin);
    const double againstQTimer = bench::p99Ratio(chains.qtimer, service);
    std::printf("aims for the one-hop service:\n");
    std::printf("  p50 <= 30 us: %.1f us, %s\n", bench::us(s.percentile(50)), verdict(s.percentile(50) <= 30000));
    std::printf("  p99 <= 150 us: %.1f us, %s\n", bench::us(s.percentile(99)), verdict(s.percentile(99) <= 150000));
    std::printf("  p99 <= 1.2x the bare sleep + spin chain's: %.2fx, %s\n", againstLimit,
                verdict(againstLimit <= 1.2));
    std::printf("  p99 >= 5x better than QTimer::singleShot: %.1fx, %s\n", againstQTimer, verdict(againstQTimer >= 5));
    std::printf("  CPU <= 10 %% of a core: %.1f %%, %s\n", service.cpuPercent(), verdict(service.cpuPercent() <= 10));
    std::printf("  no row > 1 ms late: %zu, %s\n", s.countAbove(kNsPerMs), verdict(s.countAbove(kNsPerMs) == 0));
    return 0;
}
