// The generator on the real timers, the real sleep and the simulated port driver library: every data write is
// stamped on the monotonic clock and compared with the timing rule (H, L, P = H + L, t = 0 at the start:
// genValue at 0, the toggled byte at 50 + H, then genValue at 50 + kP and the toggled byte at 100 + kP + H).
// Apart from that, the parts an edge's error is made of: how late the timers' work starts against its deadline
// (timer error) and how long from the work's start until its data write has passed the port (port cost). Each
// figure as min / median / max over five turns of the run.
#include "bench/runranges.h"
#include "bench/timers/forwardingtimers.h"
#include "bench/timers/percentiles.h"
#include "bench/timers/privateport.h"
#include "exec/session.h"
#include "platform/realtimers.h"
#include "port/inpout.h"
#include "port/registers.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using platform::kNsPerMs;

constexpr size_t kDriftPeriods = 10;

struct DataWrite {
    int64_t ns;
    uint8_t value;
};

// Stamps every write to the data register, right after it reached the driver library.
class DataWrites final : public PortObserver {
public:
    DataWrites() { writes.reserve(1 << 16); }
    void portAccessed(uint16_t address, uint8_t value, bool write) override
    {
        if (write && address == DataPort)
            writes.push_back({bench::monotonicNowNs(), value});
    }

    std::vector<DataWrite> writes;
};

// Passes every call on, keeping how late each event's work starts against its deadline: the timer's own error,
// whatever the rule's arithmetic.
class WatchedTimers final : public bench::ForwardingTimers {
public:
    using ForwardingTimers::ForwardingTimers;

    uint32_t setEventFrom(platform::TimerInstant from, uint32_t delayMs, uint32_t resolutionMs,
                          platform::TimerWork work, platform::TimerKind kind) override
    {
        const int64_t delayNs = int64_t(delayMs) * kNsPerMs;
        auto deadline = std::make_shared<int64_t>(from + delayNs);
        const bool periodic = kind == platform::TimerKind::Periodic;
        auto watched = [this, deadline, delayNs, periodic, work = std::move(work)] {
            const int64_t now = bench::monotonicNowNs();
            workStarts.push_back(now);
            lateness.push_back(now - *deadline);
            // The next deadline, as the service keeps the schedule and folds what a late run passed.
            while (periodic && *deadline <= now)
                *deadline += delayNs;
            work();
        };
        return ForwardingTimers::setEventFrom(from, delayMs, resolutionMs, std::move(watched), kind);
    }

    std::vector<int64_t> workStarts;
    std::vector<int64_t> lateness;
};

class NoRows final : public ScriptRows {
public:
    int rowCount() const override { return 0; }
    QString cell(int, Cell) const override { return {}; }
};

class GeneratorHost final : public SessionHost {
public:
    void generatorRefused() override
    {
        std::fprintf(stderr, "the generator did not start\n");
        std::exit(1);
    }
};

struct Edge {
    int64_t atMs; // from the start
    bool toggled;
};

// The index-th data edge of the timing rule.
Edge expectedEdge(size_t index, int64_t highMs, int64_t lowMs)
{
    const int64_t period = highMs + lowMs;
    if (index == 0)
        return {0, false};
    if (index == 1)
        return {50 + highMs, true};
    const auto k = static_cast<int64_t>(index / 2);
    return index % 2 == 0 ? Edge{50 + k * period, false} : Edge{100 + k * period + highMs, true};
}

} // namespace

int main(int argc, char** argv)
{
    const long seconds = bench::optionValue(argc, argv, "--seconds", 60);
    const auto highMs = static_cast<int32_t>(bench::optionValue(argc, argv, "--high-ms", 100));
    const auto lowMs = static_cast<int32_t>(bench::optionValue(argc, argv, "--low-ms", 150));
    QCoreApplication app(argc, argv);
    QTemporaryDir simDir;
    const std::unique_ptr<InpoutLibrary> library = bench::loadPrivateSimulatedPort(simDir);
    if (!library)
        return 1;
    NullLampSink lamps;
    platform::RealMultimediaTimers service;
    WatchedTimers timers(service);
    platform::QtWindowTimers windowTimers;
    platform::RealSleeper sleeper;
    MainState state;
    NoRows rows;
    GeneratorHost host;
    Session session(*library, SessionTimers{timers, windowTimers, sleeper}, rows, lamps, state, host);
    DataWrites driver;
    session.addObserver(driver);
    state.genHighMs = highMs;
    state.genLowMs = lowMs;

    std::printf("%s, at the start\n", bench::machineLoad().c_str());
    int64_t startNs = 0;
    QTimer::singleShot(0, &app, [&] {
        startNs = bench::monotonicNowNs();
        session.generator().startGenerator();
    });
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, [&] {
        session.generator().stopGenerator();
        app.quit();
    });
    app.exec();
    session.removeObserver(driver);

    const uint8_t value = state.genValue;
    const auto toggled = static_cast<uint8_t>(state.genValue ^ state.genToggleMask);
    std::vector<int64_t> all;
    std::vector<int64_t> periodStarts; // the genValue edges the periodic timer makes, from the second period on
    std::vector<int64_t> toggles;
    size_t wrongBytes = 0;
    for (size_t i = 0; i < driver.writes.size(); ++i) {
        const Edge edge = expectedEdge(i, highMs, lowMs);
        const int64_t error = driver.writes[i].ns - startNs - edge.atMs * kNsPerMs;
        all.push_back(error);
        if (driver.writes[i].value != (edge.toggled ? toggled : value))
            ++wrongBytes;
        if (edge.toggled)
            toggles.push_back(error);
        else if (i > 0)
            periodStarts.push_back(error);
    }
    if (periodStarts.size() < 2 * kDriftPeriods) {
        std::fprintf(stderr, "too few periods (%zu) to measure\n", periodStarts.size());
        return 1;
    }
    // Drift: the typical error of the last periods against that of the first ones, so one late event does not count.
    const auto median = [](std::vector<int64_t>::const_iterator from, std::vector<int64_t>::const_iterator to) {
        return bench::Samples(std::vector<int64_t>(from, to)).percentile(50);
    };
    const int64_t drift = median(periodStarts.end() - kDriftPeriods, periodStarts.end()) -
                          median(periodStarts.begin(), periodStarts.begin() + kDriftPeriods);

    // Each data write against the start of the timer's work that made it (the start's own write has none).
    std::vector<int64_t> portCosts;
    size_t work = 0;
    for (const DataWrite& write : driver.writes) {
        while (work < timers.workStarts.size() && timers.workStarts[work] <= write.ns)
            ++work;
        if (work > 0)
            portCosts.push_back(write.ns - timers.workStarts[work - 1]);
    }

    std::printf("generator H %d ms, L %d ms for %ld s on the simulated port, %u cores\n", highMs, lowMs, seconds,
                std::thread::hardware_concurrency());
    std::printf("%s, at the end\n", bench::machineLoad().c_str());
    std::printf("data edges %zu (bytes out of turn %zu), periods %zu\n", all.size(), wrongBytes, periodStarts.size() + 1);
    constexpr size_t kTurns = 5;
    std::printf("min / median / max over %zu turns of the run\n", kTurns);
    const auto print = [](const char* name, const std::vector<int64_t>& errors) {
        std::printf("%-30s p50 ", name);
        std::printf("%s us", bench::spread(bench::percentilePerTurn(errors, kTurns, 50), "%.1f").c_str());
        std::printf("  p99 ");
        std::printf("%s us", bench::spread(bench::percentilePerTurn(errors, kTurns, 99), "%.1f").c_str());
        std::printf("  max %.1f us\n", bench::us(bench::Samples(errors).max()));
    };
    const bench::Samples allEdges(all);
    print("edge error, all edges", all);
    print("  genValue edges", periodStarts);
    print("  toggled edges", toggles);
    print("timer error (work - deadline)", timers.lateness);
    print("port cost (work - data write)", portCosts);
    std::printf("the service's lead for long waits at the end %.1f us\n", bench::us(service.longWaitLeadNs()));
    std::printf("drift, median error of the last %zu periods minus the first %zu: %.1f us\n", kDriftPeriods,
                kDriftPeriods, bench::us(drift));
    std::printf("aims: edge p50 <= 20 us %s, p99 <= 300 us %s\n", allEdges.percentile(50) <= 20000 ? "met" : "missed",
                allEdges.percentile(99) <= 300000 ? "met" : "missed");
    return 0;
}
