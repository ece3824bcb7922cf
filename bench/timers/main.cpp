// How late timer work starts on the user-interface thread: a chain of 1 ms one-shots on the real timer service,
// each armed when the previous one's work runs, and the same chain on plain precise QTimers. A thread that only
// sleeps 1 ms to absolute deadlines shows how late this machine wakes a sleeper at all. The three chains take
// turns in rounds, so that a noisy stretch of time hits them alike.
#include "bench/timers/percentiles.h"
#include "platform/realtimers.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sys/prctl.h>
#include <thread>

namespace {

constexpr int64_t kDelayNs = 1000000;
constexpr long kRounds = 10;

using Arm = std::function<void(std::function<void()>)>;

// Runs count links of the chain; each link's lateness is when its work starts minus its deadline.
void runChain(QCoreApplication& app, long count, const Arm& armOneMs, std::vector<int64_t>& lateness)
{
    const size_t end = lateness.size() + static_cast<size_t>(count);
    int64_t deadline = 0;
    std::function<void()> link = [&] {
        lateness.push_back(bench::monotonicNowNs() - deadline);
        if (lateness.size() == end) {
            app.quit();
            return;
        }
        deadline = bench::monotonicNowNs() + kDelayNs;
        armOneMs(link);
    };
    QTimer::singleShot(0, &app, [&] {
        deadline = bench::monotonicNowNs() + kDelayNs;
        armOneMs(link);
    });
    app.exec();
}

// The floor: the lateness of a bare clock_nanosleep to an absolute deadline, on its own thread.
void sleepChain(long count, std::vector<int64_t>& lateness)
{
    std::thread sleeper([&] {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        for (long i = 0; i < count; ++i) {
            const int64_t deadline = bench::monotonicNowNs() + kDelayNs;
            const timespec at{static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
            }
            lateness.push_back(bench::monotonicNowNs() - deadline);
        }
    });
    sleeper.join();
}

void print(const char* name, const bench::Samples& s)
{
    std::printf("%-28s n %zu  p50 %8.1f us  p99 %8.1f us  p99.9 %8.1f us  max %8.1f us  >1 ms late %zu\n", name,
                s.size(), bench::us(s.percentile(50)), bench::us(s.percentile(99)), bench::us(s.percentile(99.9)),
                bench::us(s.max()), s.countAbove(1000000));
}

} // namespace

int main(int argc, char** argv)
{
    const long count = bench::optionValue(argc, argv, "--count", 10000);
    QCoreApplication app(argc, argv);
    platform::RealMultimediaTimers service;
    const Arm onService = [&](std::function<void()> work) {
        if (service.setEvent(1, 10, std::move(work), platform::TimerKind::OneShot) == 0) {
            std::fprintf(stderr, "the timer service refused a 1 ms one-shot\n");
            std::exit(1);
        }
    };
    const Arm onQTimer = [&](std::function<void()> work) {
        QTimer::singleShot(1, Qt::PreciseTimer, &app, std::move(work));
    };

    std::vector<int64_t> floor;
    std::vector<int64_t> real;
    std::vector<int64_t> plain;
    for (long round = 0; round < kRounds; ++round) {
        const long links = count / kRounds + (round < count % kRounds ? 1 : 0);
        if (links == 0)
            continue;
        sleepChain(links, floor);
        runChain(app, links, onService, real);
        runChain(app, links, onQTimer, plain);
    }

    const bench::Samples floorSamples(std::move(floor));
    const bench::Samples realSamples(std::move(real));
    const bench::Samples plainSamples(std::move(plain));
    std::printf("1 ms one-shot chains, %ld links each in %ld rounds, %u cores\n", count, kRounds,
                std::thread::hardware_concurrency());
    print("bare clock_nanosleep", floorSamples);
    print("timer service", realSamples);
    print("QTimer::singleShot precise", plainSamples);
    std::printf("p99 ratio (QTimer / service): %.1fx\n",
                double(plainSamples.percentile(99)) / double(realSamples.percentile(99)));
    return 0;
}
