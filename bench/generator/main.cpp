// The generator on the real timers, the real sleep and the simulated port driver library: every data write is
// stamped on the monotonic clock and compared with the timing rule (H, L, P = H + L, t = 0 at the start:
// genValue at 0, the toggled byte at 50 + H, then genValue at 50 + kP and the toggled byte at 100 + kP + H).
#include "bench/timers/percentiles.h"
#include "exec/session.h"
#include "platform/realtimers.h"
#include "port/inpout.h"
#include "port/registers.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr size_t kDriftPeriods = 10;

struct DataWrite {
    int64_t ns;
    uint8_t value;
};

// Stamps every write to the data register as it goes to the driver library.
class StampingDriver final : public PortDriver {
public:
    explicit StampingDriver(PortDriver& driver) : driver_(driver) { writes.reserve(1 << 16); }
    void Out32(uint16_t address, uint16_t value) override
    {
        if (address == DataPort)
            writes.push_back({bench::monotonicNowNs(), static_cast<uint8_t>(value)});
        driver_.Out32(address, value);
    }
    uint16_t Inp32(uint16_t address) override { return driver_.Inp32(address); }

    std::vector<DataWrite> writes;

private:
    PortDriver& driver_;
};

class NoLamps final : public LampSink {
public:
    void showDataLamps(uint8_t) override {}
    void showControlLamps(uint8_t) override {}
    void showStatusLamps(uint8_t) override {}
};

// The generator runs by itself: no script, no stop button, no window.
class NoScript final : public ScriptRows, public SessionHost {
public:
    int rowCount() const override { return 0; }
    QString cell(int, Cell) const override { return {}; }
    bool stopPressed() const override { return true; }
    bool scriptRunning() const override { return false; }
    void runEnded() override {}
    void showRowError(const QString&) override {}
    void releaseGeneratorButton() override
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

// A private state file for the simulated port, removed at the end.
class SimFile {
public:
    SimFile()
    {
        char pattern[] = "/tmp/bench-generator-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        dir_ = pattern;
        setenv("KELVO_LPT_PORT", "sim", 1);
        setenv("KELVO_LPT_SIM_FILE", (dir_ / "sim-port").c_str(), 1);
    }
    ~SimFile() { std::filesystem::remove_all(dir_); }

private:
    std::filesystem::path dir_;
};

} // namespace

int main(int argc, char** argv)
{
    const long seconds = bench::optionValue(argc, argv, "--seconds", 60);
    const auto highMs = static_cast<int32_t>(bench::optionValue(argc, argv, "--high-ms", 100));
    const auto lowMs = static_cast<int32_t>(bench::optionValue(argc, argv, "--low-ms", 100));
    QCoreApplication app(argc, argv);
    SimFile simFile;

    std::unique_ptr<InpoutLibrary> library;
    if (InpoutLibrary::load(InpoutLibrary::kLibraryName, library) != InpoutLibrary::LoadResult::Loaded) {
        std::fprintf(stderr, "cannot load the Inpout32 driver library (build the inpout32 target first)\n");
        return 1;
    }
    StampingDriver driver(*library);
    NoLamps lamps;
    platform::RealMultimediaTimers timers;
    platform::QtWindowTimers windowTimers;
    platform::RealSleeper sleeper;

    MainState state;
    NoScript noScript;
    Session session(driver, SessionTimers{timers, windowTimers, sleeper}, noScript, lamps, state, noScript);
    state.genHighMs = highMs;
    state.genLowMs = lowMs;
    Generator& generator = session.generator();

    int64_t startNs = 0;
    QTimer::singleShot(0, &app, [&] {
        startNs = bench::monotonicNowNs();
        generator.startGenerator();
    });
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, [&] {
        generator.stopGenerator();
        app.quit();
    });
    app.exec();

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

    std::printf("generator H %d ms, L %d ms for %ld s on the simulated port, %u cores\n", highMs, lowMs, seconds,
                std::thread::hardware_concurrency());
    std::printf("data edges %zu (bytes out of turn %zu), periods %zu\n", all.size(), wrongBytes, periodStarts.size() + 1);
    const auto print = [](const char* name, std::vector<int64_t> errors) {
        const bench::Samples s(std::move(errors));
        std::printf("%-26s p50 %9.1f us  p99 %9.1f us  max %9.1f us\n", name, bench::us(s.percentile(50)),
                    bench::us(s.percentile(99)), bench::us(s.max()));
    };
    print("edge error, all edges", all);
    print("  genValue edges", periodStarts);
    print("  toggled edges", toggles);
    std::printf("drift, median error of the last %zu periods minus the first %zu: %.1f us\n", kDriftPeriods,
                kDriftPeriods, bench::us(drift));
    return 0;
}
