// How late timer work starts: chains of 1 ms one-shots, each armed when the previous one's work runs, on the
// timer service (both ways it can wake the user-interface thread) and on plain precise QTimers, beside a bare
// thread that sleeps to the same deadlines, with and without waking early to spin, as the machine's limit.
// The chains take turns in short rounds in one process, all with 1 ns timer slack.
#include "bench/timers/chains.h"
#include "bench/relay/relaythread.h"
#include "platform/realtimers.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long kLinksPerTurn = 200;

using Arm = std::function<void(std::function<void()>)>;

// One turn of a chain on the user-interface thread; a link's lateness is when its work starts minus its deadline.
void eventLoopChain(QCoreApplication& app, long links, const Arm& armOneMs, bench::ChainRecord& record)
{
    long done = 0;
    int64_t deadline = 0;
    std::function<void()> link = [&] {
        record.lateness.push_back(bench::monotonicNowNs() - deadline);
        if (++done == links) {
            app.quit();
            return;
        }
        deadline = bench::monotonicNowNs() + bench::kLinkNs;
        armOneMs(link);
    };
    QTimer::singleShot(0, &app, [&] {
        record.beginTurn();
        deadline = bench::monotonicNowNs() + bench::kLinkNs;
        armOneMs(link);
    });
    app.exec();
    record.endTurn();
}

// Arms on the service, keeping how long each setEvent took.
Arm onService(platform::RealMultimediaTimers& service, std::vector<int64_t>& armingNs)
{
    return [&service, &armingNs](std::function<void()> work) {
        const int64_t began = bench::monotonicNowNs();
        const uint32_t id = service.setEvent(1, 10, std::move(work), platform::TimerKind::OneShot);
        armingNs.push_back(bench::monotonicNowNs() - began);
        if (id == 0) {
            std::fprintf(stderr, "the timer service refused a 1 ms one-shot\n");
            std::exit(1);
        }
    };
}

} // namespace

int main(int argc, char** argv)
{
    const long count = bench::optionValue(argc, argv, "--count", 10000);
    QCoreApplication app(argc, argv);
    bench::useFinestTimerSlack();
    const std::string loadBefore = bench::machineLoad();
    platform::RealMultimediaTimers direct;
    bench::RelayThread* relay = nullptr;
    platform::RealMultimediaTimers relayed(bench::RelayThread::into(relay));
    const Arm onQTimer = [&](std::function<void()> work) {
        QTimer::singleShot(1, Qt::PreciseTimer, &app, std::move(work));
    };

    bench::ComparedChains chains;
    std::vector<int64_t> directArming;
    std::vector<int64_t> relayedArming;
    for (long done = 0; done < count; done += kLinksPerTurn) {
        const long links = std::min(kLinksPerTurn, count - done);
        chains.runBareTurn(links);
        eventLoopChain(app, links, onService(direct, directArming), chains.service);
        eventLoopChain(app, links, onService(relayed, relayedArming), chains.relay);
        eventLoopChain(app, links, onQTimer, chains.qtimer);
    }

    std::printf("1 ms one-shot chains, %ld links each, taking turns %ld at a time; %u cores; main thread %s\n",
                count, kLinksPerTurn, std::thread::hardware_concurrency(), bench::schedulingOfThisThread().c_str());
    std::printf("machine before: %s; after: %s\n", loadBefore.c_str(), bench::machineLoad().c_str());
    std::printf("relay thread: %s\n", qPrintable(relay->realtimePriority().describe()));
    chains.print();
    std::printf("lead at the end: one hop %.1f us, relay %.1f us, bare sleep + spin %.1f us\n",
                bench::us(direct.shortWaitLeadNs()), bench::us(relayed.shortWaitLeadNs()),
                bench::us(chains.bareLead.ns()));
    const bench::Samples directSet(std::move(directArming));
    const bench::Samples relayedSet(std::move(relayedArming));
    std::printf("setEvent takes: one hop p50 %.1f us p99 %.1f us, relay p50 %.1f us p99 %.1f us\n",
                bench::us(directSet.percentile(50)), bench::us(directSet.percentile(99)),
                bench::us(relayedSet.percentile(50)), bench::us(relayedSet.percentile(99)));
    std::printf("p99 ratios: QTimer / one hop %.1fx, one hop / bare sleep + spin %.2fx, relay / one hop %.2fx\n",
                bench::p99Ratio(chains.qtimer, chains.service), bench::p99Ratio(chains.service, chains.sleepSpin),
                bench::p99Ratio(chains.relay, chains.service));
    return 0;
}
