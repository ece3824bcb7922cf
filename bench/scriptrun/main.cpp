// A script of SET_DATA rows run by the timed run on the simulated port: how late each row starts against the
// end of the previous row's work plus timerResolution. The same script runs on the timer service and on a step
// timer built on QTimer::singleShot.
#include "bench/scriptrun/probes.h"
#include "bench/scriptrun/qttimers.h"
#include "bench/timers/percentiles.h"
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
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int64_t kNsPerMs = 1000000;

class NoLamps final : public LampSink {
public:
    void showDataLamps(uint8_t) override {}
    void showControlLamps(uint8_t) override {}
    void showStatusLamps(uint8_t) override {}
};

class BenchHost final : public SessionHost {
public:
    QEventLoop* loop = nullptr;
    bool stop = true;
    QString error;

    bool stopPressed() const override { return stop; }
    void runEnded() override
    {
        stop = true;
        loop->quit();
    }
    void showRowError(const QString& text) override { error = text; }
    bool scriptRunning() const override { return !stop; }
};

struct RunResult {
    std::optional<bench::Samples> lateness; // nothing when the run went wrong
    std::optional<bench::Samples> work;     // from a row's start to the arming of the next step
    double seconds = 0;
    uint8_t lastData = 0;
};

RunResult runScript(platform::MultimediaTimers& service, PortDriver& driver, int rowCount)
{
    StampedTimers timers(service);
    MainState state;
    NoLamps lamps;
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
    const int64_t began = bench::monotonicNowNs();
    QTimer::singleShot(0, &loop, [&] {
        host.stop = false;
        session.startRun();
    });
    loop.exec();

    RunResult result;
    result.seconds = double(bench::monotonicNowNs() - began) / 1e9;
    result.lastData = static_cast<uint8_t>(driver.Inp32(DataPort));
    if (timedOut || !host.error.isEmpty() || rows.starts.size() != size_t(rowCount) ||
        timers.arms.size() != rows.starts.size()) {
        std::fprintf(stderr, "the run went wrong: %zu of %d rows ran, %zu steps armed%s%s\n", rows.starts.size(),
                     rowCount, timers.arms.size(), timedOut ? ", timed out" : "",
                     host.error.isEmpty() ? "" : qPrintable(", row error " + host.error));
        return result;
    }
    // Row i was armed by arm i: the start for the first row, the end of row i - 1's work for the others.
    std::vector<int64_t> lateness(rows.starts.size());
    for (size_t i = 0; i < lateness.size(); ++i)
        lateness[i] = rows.starts[i] - (timers.arms[i] + state.timerResolution * kNsPerMs);
    result.lateness.emplace(std::move(lateness));
    std::vector<int64_t> work(rows.starts.size() - 1);
    for (size_t i = 0; i < work.size(); ++i)
        work[i] = timers.arms[i + 1] - rows.starts[i];
    result.work.emplace(std::move(work));
    return result;
}

void print(const char* name, const RunResult& r)
{
    const bench::Samples& s = *r.lateness;
    std::printf("%-26s rows %zu  %.2f s  p50 %7.1f us  p99 %7.1f us  p99.9 %7.1f us  max %8.1f us  >1 ms late %zu\n",
                name, s.size(), r.seconds, bench::us(s.percentile(50)), bench::us(s.percentile(99)),
                bench::us(s.percentile(99.9)), bench::us(s.max()), s.countAbove(kNsPerMs));
    const bench::Samples& w = *r.work;
    std::printf("%-26s row work: p50 %.1f us  p99 %.1f us  max %.1f us\n", "", bench::us(w.percentile(50)),
                bench::us(w.percentile(99)), bench::us(w.max()));
}

double ratio(int64_t over, int64_t under)
{
    return under > 0 ? double(over) / double(under) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    const long rowCount = bench::optionValue(argc, argv, "--rows", 10000);
    QCoreApplication app(argc, argv);

    // The simulated port, on a state file of its own so no other program's port is disturbed.
    QTemporaryDir simDir;
    if (!simDir.isValid()) {
        std::fprintf(stderr, "no temporary folder for the simulated port\n");
        return 1;
    }
    qputenv("KELVO_LPT_PORT", "sim");
    qputenv("KELVO_LPT_SIM_FILE", simDir.filePath("sim-port").toLocal8Bit());
    std::unique_ptr<InpoutLibrary> driver;
    if (InpoutLibrary::load(InpoutLibrary::kLibraryName, driver) != InpoutLibrary::LoadResult::Loaded) {
        std::fprintf(stderr, "cannot load the port driver library %s\n", InpoutLibrary::kLibraryName);
        return 1;
    }

    platform::RealMultimediaTimers service;
    const RunResult real = runScript(service, *driver, int(rowCount));
    QtTimerService qtTimers;
    const RunResult qt = runScript(qtTimers, *driver, int(rowCount));
    if (!real.lateness || !qt.lateness)
        return 1;

    std::printf("%ld SET_DATA rows on the simulated port, lateness against the end of the previous row + "
                "timerResolution, %u cores\n",
                rowCount, std::thread::hardware_concurrency());
    print("timer service", real);
    print("QTimer::singleShot precise", qt);
    const bench::Samples& a = *real.lateness;
    const bench::Samples& b = *qt.lateness;
    std::printf("ratio QTimer / service: p50 %.1fx  p99 %.1fx  p99.9 %.1fx  max %.1fx\n",
                ratio(b.percentile(50), a.percentile(50)), ratio(b.percentile(99), a.percentile(99)),
                ratio(b.percentile(99.9), a.percentile(99.9)), ratio(b.max(), a.max()));
    const uint8_t expectedData = static_cast<uint8_t>((rowCount - 1) % 256);
    std::printf("last data byte on the port: %u (expected %u)\n", real.lastData, expectedData);
    const bool met = a.percentile(50) <= 30000 && a.percentile(99) <= 150000 && a.countAbove(kNsPerMs) == 0;
    std::printf("aim (p50 <= 30 us, p99 <= 150 us, none > 1 ms late): %s\n", met ? "met" : "missed");
    return real.lastData == expectedData && qt.lastData == expectedData ? 0 : 1;
}
