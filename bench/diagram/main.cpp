// Figures of the timing diagram: a frame's drawing time with 4,000,000 moments stored, at zooms from
// microseconds to the whole recording; the processor time that following a 1 ms script live costs beyond the
// run itself; the memory of the recording over an hour of a 1 ms script with 1 ms input sampling (the hour
// played in fast time) and over a short live run; what recording adds to each port access; what a trigger
// costs per moment it looks at; how long exporting 4,000,000 moments takes; and frames with a decoder row.
#include "bench/runranges.h"
#include "bench/timers/percentiles.h"
#include "diagram/diagramwindow.h"
#include "diagram/timeformat.h"
#include "diagram/traceview.h"
#include "diagram/trigger.h"
#include "files/vcdwriter.h"
#include "platform/realtimers.h"
#include "port/portrecorder.h"
#include "port/registers.h"
#include "port/statussampler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = 1000 * kMs;
// A target for recording.end(), tested once per millisecond of script, so a fill can end slightly
// past it when a millisecond adds more than one moment.
constexpr uint64_t kStored = 4'000'000;
// How long a live phase waits after showing or hiding the window before it measures.
constexpr int kSettleMs = 300;

// What a 1 ms script does each millisecond: a new data byte; every fifth millisecond a status read as well.
void scriptMillisecond(PortObserver& observer, int64_t ms)
{
    // 37 is odd, so the low byte runs through all 256 values before one returns, and no write
    // repeats the byte before it: ms 6, 7 and 8 give 222, 3 and 40.
    observer.portAccessed(DataPort, uint8_t(ms * 37), true);
    // The two values alternate, 0x78 at ms 0, 10, 20 and 0x40 at ms 5, 15, 25, so each status read
    // of the script differs from its last one.
    if (ms % 5 == 0)
        observer.portAccessed(StatusPort, uint8_t(ms % 10 == 0 ? 0x78 : 0x40), false);
}

// Reads the VmRSS line, which Linux gives in kB: stod skips the blanks after the colon and stops
// at the unit, so 204800 kB becomes 200.0. Without the file or the line the result is 0, and
// differences built on it then mean nothing.
double residentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Counts the processor time of all threads in the process, so work done off the GUI thread is part
// of every figure taken from it.
int64_t processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * kSecond + now.tv_nsec;
}

// A full recording of the 1 ms script.
void fillRecording(PortRecorder& recording, int64_t& nowNs)
{
    // The recorder's clock returns nowNs, so it has to be set before the accesses of that
    // millisecond. Afterwards nowNs stays at the last millisecond played, which the callers take
    // as the end of the recording.
    for (int64_t ms = 0; recording.end() < kStored; ++ms) {
        nowNs = ms * kMs;
        scriptMillisecond(recording, ms);
    }
}

// One recording serves all the rows and keeps growing: each span's following phase adds 60 frames
// of 16 ms, so the newest end lies 960 ms later for the next span. The decoder figures come last,
// on the recording as it then stands.
void frameTimes()
{
    int64_t nowNs = 0;
    PortRecorder recording([&nowNs] { return nowNs; });
    fillRecording(recording, nowNs);
    std::printf("Frame time, %llu moments stored over %s, a 1400 x 420 view (%d columns):\n",
                (unsigned long long)(recording.end() - recording.first()),
                qPrintable(diagram::formatTime(nowNs)), 1400 - diagram::TraceView::kLabelWidth);
    std::printf("| on screen | full frame at the newest p50 | max | in the middle p50 | max | following frame p50 | max |\n"
                "|---|---|---|---|---|---|---|\n");
    diagram::TraceView view(recording);
    view.resize(1400, 420);
    QImage image(view.size(), QImage::Format_RGB32);
    // Takes the samples by value because Samples takes them over; callers move their vector in and
    // must not use it again. The figures go from nanoseconds over microseconds to milliseconds:
    // 8,300,000 ns prints as 8.30 ms.
    auto cells = [](std::vector<int64_t> ns) {
        const bench::Samples samples(std::move(ns));
        char text[64];
        std::snprintf(text, sizeof text, " %.2f ms | %.2f ms |", bench::us(samples.percentile(50)) / 1000,
                      bench::us(samples.max()) / 1000);
        return std::string(text);
    };
    // Only the drawing into the image is timed. Moving the window and refresh() happen before the
    // call and are left out of the figure.
    auto timeRender = [&] {
        const int64_t begin = bench::monotonicNowNs();
        view.render(&image);
        return bench::monotonicNowNs() - begin;
    };
    // The last entry copies nowNs as it is here. By the time that span is measured, the six
    // followings before it have added 5.76 s, so its window at the newest end starts 5.76 s into
    // the recording and not at 0.
    const int64_t spans[] = {10'000, 1 * kMs, 100 * kMs, kSecond, 60 * kSecond, 600 * kSecond, nowNs};
    for (int64_t span : spans) {
        std::string row = "| " + diagram::formatTime(span).toStdString() + " |";
        // The first start puts the window's right edge at the newest moment; the second centres
        // the window on the middle of the recording.
        for (int64_t start : {nowNs - span, nowNs / 2 - span / 2}) {
            std::vector<int64_t> ns;
            // A window one nanosecond off the last one every time, so that every frame is drawn in full.
            for (int frame = 0; frame < 30; ++frame) {
                // The second argument is nanoseconds per column: 100 ms over 1000 columns would be
                // 100,000.
                view.setWindow(start + frame % 2, double(span) / view.plotWidth());
                ns.push_back(timeRender());
            }
            row += cells(std::move(ns));
        }
        // Following the 1 ms script as it goes on: 16 ms and its moments more each frame.
        view.setWindow(nowNs - span, double(span) / view.plotWidth());
        // One untimed render follows the switch, so the full frame it may need does not end up
        // among the following frames.
        view.setFollowing(true);
        view.render(&image);
        std::vector<int64_t> ns;
        for (int frame = 0; frame < 60; ++frame) {
            // 16 ms of script between frames stands for a display of about 60 frames a second.
            for (int i = 0; i < 16; ++i) {
                // Time moves on before the accesses, so they are stamped later than all that is
                // stored. As nowNs stays a whole number of milliseconds, the division carries on
                // the script's count where the fill left it.
                nowNs += kMs;
                scriptMillisecond(recording, nowNs / kMs);
            }
            view.refresh();
            ns.push_back(timeRender());
        }
        std::printf("%s\n", (row + cells(std::move(ns))).c_str());
    }
    // Two decoder rows beside the lines, as SPI's MOSI and MISO: an annotation every 8 ms each over the whole
    // recording (aim: at most 16 ms).
    std::vector<diagram::DecodedRow> rows{{QStringLiteral("spi MOSI"), {}}, {QStringLiteral("spi MISO"), {}}};
    // Each annotation covers 7 ms and leaves a gap of 1 ms. The condition keeps every 8 ms slot
    // inside the recording: with nowNs at 20 ms, slots start at 0 and 8 ms, and the one at 16 ms
    // is dropped because it would end at 24 ms.
    for (int64_t ns = 0; ns + 8 * kMs <= nowNs; ns += 8 * kMs)
        for (diagram::DecodedRow& row : rows)
            row.annotations.push_back({ns, ns + 7 * kMs, QStringLiteral("A5")});
    // The view gets 40 pixels more height for the rows, and the image has to be made anew to match
    // its size.
    view.resize(1400, 460);
    image = QImage(view.size(), QImage::Format_RGB32);
    view.setDecoderRows(std::move(rows));
    std::printf("With %zu decoder rows of %zu annotations each:\n| on screen | full frame p50 | max |\n|---|---|---|\n",
                view.decoderRows().size(), view.decoderRow().size());
    for (int64_t span : {100 * kMs, kSecond, 60 * kSecond}) {
        std::vector<int64_t> ns;
        for (int frame = 0; frame < 30; ++frame) {
            view.setWindow(nowNs / 2 + frame % 2, double(span) / view.plotWidth());
            ns.push_back(timeRender());
        }
        std::printf("| %s |%s\n", qPrintable(diagram::formatTime(span)), cells(std::move(ns)).c_str());
    }
}

// Counts the view's paints, so that the live figures are known to include real frames.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    // Returning false lets the view handle the event as usual; the filter only looks on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Sums the processor time of the frames' own work: the diagram's timer events and the repaints of its window.
// The difference of two phases carries the script's own scatter; this does not.
class FrameWorkClock final : public QApplication {
public:
    using QApplication::QApplication;

    // Must be set before anything is counted: while it is null, isFrameWork() matches no event and
    // workNs stays put.
    const QWidget* window = nullptr;
    // A running total that is not reset here; a phase takes the difference of two readings.
    int64_t workNs = 0;

    // Qt delivers the application's events through this method, so the time can be taken around
    // the whole handling, whichever object receives the event.
    bool notify(QObject* receiver, QEvent* event) override
    {
        // Handling one event can deliver others inside it. Those already lie within the outer
        // measurement, so they pass untimed: an outer event of 5 ms with 2 ms nested in it adds 5,
        // not 7.
        if (timing_ || !isFrameWork(receiver, event))
            return QApplication::notify(receiver, event);
        timing_ = true;
        const int64_t before = processCpuNs();
        const bool handled = QApplication::notify(receiver, event);
        workNs += processCpuNs() - before;
        timing_ = false;
        return handled;
    }

private:
    bool isFrameWork(const QObject* receiver, const QEvent* event) const
    {
        // Qt sends this event to the top-level widget to repaint what was marked dirty, so
        // comparing with the window itself is enough.
        if (event->type() == QEvent::UpdateRequest)
            return receiver == window;
        if (event->type() != QEvent::Timer)
            return false;
        // A QTimer receives its own timer event, so the window is looked for among the receiver's
        // ancestors. Timers of objects outside that tree, such as the one ending runFor(), do not
        // count.
        for (const QObject* owner = receiver; owner; owner = owner->parent())
            if (owner == window)
                return true;
        return false;
    }

    bool timing_ = false;
};

// Each turn runs the script alone, then with the window following it, so that the anchor (the run alone) is
// measured beside every figure; a first turn, not counted, shows and draws the window once.
void liveFollowCost(FrameWorkClock& application, long seconds, long turns)
{
    PortRecorder recording(bench::monotonicNowNs);
    platform::RealMultimediaTimers timers;
    int64_t ms = 0;
    const uint32_t script = timers.setEvent(1, 0, [&] { scriptMillisecond(recording, ms++); }, platform::TimerKind::Periodic);
    // Stands in for the port without touching hardware: writes vanish and every read gives 0x78,
    // so the sampled input does not change during the run.
    struct NoPort final : PortDriver {
        void Out32(uint16_t, uint16_t) override {}
        uint16_t Inp32(uint16_t) override { return 0x78; }
    } noPort;
    StatusSampler sampler(noPort, timers, recording);
    diagram::DiagramWindow window(recording, sampler);
    window.resize(1400, 560);
    PaintCounter counter;
    window.view->installEventFilter(&counter);
    application.window = &window;

    // Each turn holds two phases, so 20 s in 5 turns gives 2.0 s per phase. The settling time
    // before each phase and the uncounted first phase come on top.
    const double phaseSeconds = double(seconds) / double(2 * turns);
    std::printf("\nLive, a 1 ms script on the real timer service, %ld turns of %.1f s alone and %.1f s followed:\n",
                turns, phaseSeconds, phaseSeconds);
    std::printf("%s, before\n", bench::machineLoad().c_str());
    std::printf("| turn | run only | diagram following | beyond the run | frames' own work | frames |\n"
                "|---|---|---|---|---|---|\n");
    // This and framePaints are overwritten by each call of phase(), so they must be read before
    // the next one.
    double frameWork = 0; // of the last phase
    int framePaints = 0;
    // Waits in an event loop of its own, because the window's timers and repaints need events
    // delivered; a plain sleep would stop the frames that are to be measured.
    auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Returns the process's processor time as a percentage of one core over the measured stretch:
    // 30 ms used in 2 s gives 1.5. It can exceed 100 when several threads are busy.
    auto phase = [&](bool show) {
        if (show)
            window.show();
        else
            window.hide();
        // Showing the window draws all of it once, which is not following: the phase is measured from after.
        runFor(kSettleMs);
        // All the baselines are taken after settling and subtracted below, so the cost of showing
        // or hiding stays out.
        const int64_t cpu = processCpuNs(), wall = bench::monotonicNowNs(), work = application.workNs;
        const int paints = counter.paints;
        runFor(int(phaseSeconds * 1000));
        framePaints = counter.paints - paints;
        const double elapsed = double(bench::monotonicNowNs() - wall);
        frameWork = double(application.workNs - work) / elapsed * 100;
        return double(processCpuNs() - cpu) / elapsed * 100;
    };
    phase(true);
    std::vector<double> alone, followed, beyond, ownWork;
    // Taken after the first phase, so the memory for showing and first drawing the window does not
    // count as growth.
    const double rssBefore = residentMb();
    const int64_t liveStart = bench::monotonicNowNs();
    const uint64_t momentsBefore = recording.end();
    for (long turn = 1; turn <= turns; ++turn) {
        alone.push_back(phase(false));
        // The followed phase runs last in the turn, since the frame work and paint count stored
        // below are those of the latest phase.
        followed.push_back(phase(true));
        // Scatter between the two phases can make this difference negative.
        beyond.push_back(followed.back() - alone.back());
        ownWork.push_back(frameWork);
        std::printf("| %ld | %.2f %% | %.2f %% | %.2f %% | %.2f %% | %d |\n", turn, alone.back(), followed.back(),
                    beyond.back(), ownWork.back(), framePaints);
    }
    // The script's work refers to ms and recording, locals of this function, so it is ended once
    // the last phase is over.
    timers.killEvent(script);
    std::printf("Of a core, min / median / max over %ld turns: run only (the anchor) ", turns);
    std::printf("%s %%", bench::spread(alone, "%.2f").c_str());
    std::printf("; following ");
    std::printf("%s %%", bench::spread(followed, "%.2f").c_str());
    std::printf("; following beyond the run ");
    std::printf("%s %%", bench::spread(beyond, "%.2f").c_str());
    std::printf(" (aim: at most 1.5 %%); the frames' own work ");
    std::printf("%s %%.\n", bench::spread(ownWork, "%.2f").c_str());
    std::printf("%s, after\n", bench::machineLoad().c_str());
    // Spans the whole loop with its settling times, because the script records through those too.
    const double liveSeconds = double(bench::monotonicNowNs() - liveStart) / kSecond;
    const double growth = (residentMb() - rssBefore) / liveSeconds;
    std::printf("Resident memory grew %.3f MB/s over the last %.0f s of live recording (%llu moments): %.0f MB in an "
                "hour at this rate; the ring stops growing at its %.0f MB.\n",
                growth, liveSeconds, (unsigned long long)(recording.end() - momentsBefore), growth * 3600,
                double(recording.memoryBytes()) / (1 << 20));
}

void soakMemory()
{
    // Read before the recording, the writer and the view exist, so that their memory shows up in
    // the last column.
    const double base = residentMb();
    int64_t nowNs = 0;
    PortRecorder recording([&nowNs] { return nowNs; });
    std::FILE* null = std::fopen("/dev/null", "wb");
    // The writer does all its formatting but nothing reaches a disk. The callback reports success
    // only when every byte was taken.
    files::VcdWriter vcd([null](const char* data, size_t size) { return std::fwrite(data, 1, size, null) == size; }, 0,
                         [&nowNs] { return nowNs; });
    diagram::TraceView view(recording);
    view.resize(1400, 420);
    QImage image(view.size(), QImage::Format_RGB32);
    std::printf("\nAn hour of a 1 ms script with 1 ms input sampling, played in fast time (%.1f MB resident before;\n"
                "the window's recording and a VCD file streamed at once, a frame drawn every minute):\n", base);
    std::printf("| minute | moments stored | resident | above the start |\n|---|---|---|---|\n");
    // The end is included, so that the row for minute 60 is printed; the table has seven rows,
    // from 0 to 60 in steps of ten.
    for (int64_t ms = 0; ms <= 3600 * 1000; ++ms) {
        nowNs = ms * kMs;
        scriptMillisecond(recording, ms);
        scriptMillisecond(vcd, ms);
        // The mask keeps bits 3 to 6, so the sampled value changes every 8 ms: 0x00 for ms 0 to 7,
        // 0x08 for 8 to 15. Only the recording gets these samples, not the VCD writer.
        recording.portAccessed(StatusPort, uint8_t(ms & 0x78), false); // the sampling
        if (ms % (60 * 1000) == 0) {
            view.setFollowing(true);
            view.refresh();
            view.render(&image);
        }
        if (ms % (10 * 60 * 1000) == 0) {
            const double rss = residentMb();
            std::printf("| %lld | %llu | %.1f MB | %.1f MB |\n", (long long)(ms / 60000),
                        (unsigned long long)(recording.end() - recording.first()), rss, rss - base);
        }
    }
    // The writer's callback uses the stream, so the writer is finished before the stream is
    // closed.
    vcd.finish(nowNs);
    std::fclose(null);
    std::printf("The cap: %.1f MB for %zu moments.\n", double(recording.memoryBytes()) / (1 << 20), recording.capacity());
}

void recordingOverhead()
{
    PortRecorder recording(bench::monotonicNowNs);
    std::FILE* null = std::fopen("/dev/null", "wb");
    files::VcdWriter vcd([null](const char* data, size_t size) { return std::fwrite(data, 1, size, null) == size; },
                         bench::monotonicNowNs(), bench::monotonicNowNs);
    // The baseline: its figure holds the clock readings and the virtual call, which the other
    // observers' figures contain as well.
    struct Nothing final : PortObserver {
        void portAccessed(uint16_t, uint8_t, bool) override {}
    } nothing;
    constexpr int kAccesses = 2'000'000;
    auto measure = [](PortObserver& observer) {
        std::vector<int64_t> ns;
        // Room for all samples up front, so that no growing vector disturbs the accesses while
        // they are timed.
        ns.reserve(kAccesses);
        for (int i = 0; i < kAccesses; ++i) {
            const bool read = i % 2 != 0;
            const int64_t begin = bench::monotonicNowNs();
            // Even turns write and odd ones read, both with i / 2: i = 6 writes 3 and i = 7 reads
            // 3. Each register thus gets a new value at every access, wrapping after 255.
            observer.portAccessed(read ? StatusPort : DataPort, uint8_t(i / 2), !read);
            ns.push_back(bench::monotonicNowNs() - begin);
        }
        return bench::Samples(std::move(ns));
    };
    std::printf("\nPer port access, %d accesses (a changing data write, then a status read), timed one by one:\n",
                kAccesses);
    std::printf("| observer | p50 | p99 | p99.9 |\n|---|---|---|---|\n");
    // The observers are kept between rounds, so the second round adds to what the first one
    // recorded. Both rounds are printed.
    for (int round = 0; round < 2; ++round) {
        const std::pair<const char*, PortObserver*> observers[] = {
            {"none (the cost of timing)", &nothing}, {"the window's recording", &recording}, {"lptrun --vcd", &vcd}};
        for (const auto& [name, observer] : observers) {
            const bench::Samples samples = measure(*observer);
            std::printf("| %s | %lld ns | %lld ns | %lld ns |\n", name, (long long)samples.percentile(50),
                        (long long)samples.percentile(99), (long long)samples.percentile(99.9));
        }
    }
    vcd.finish(bench::monotonicNowNs());
    std::fclose(null);
}

void triggerCost()
{
    int64_t nowNs = 0;
    PortRecorder recording([&nowNs] { return nowNs; });
    fillRecording(recording, nowNs);
    using Kind = diagram::TriggerCondition::Kind;
    // The script's lowest data bit flips every millisecond, so D0 rises every 2 ms and each of its
    // pulses lasts 1 ms, below the limit of the second condition. Matches are therefore frequent,
    // not rare.
    const std::pair<const char*, diagram::TriggerCondition> conditions[] = {
        {"D0 rising", {Kind::Rising, 0}},
        {"D0 pulse under 2 ms", {Kind::PulseShorter, 0, 2 * kMs}},
        {"byte A5 under F0", {Kind::DataEquals, 0, 0, 0xA5, 0xF0}},
    };
    std::printf("\nTrigger evaluation over %llu moments, per moment (aim: at most 50 ns), best of 3:\n",
                (unsigned long long)(recording.end() - recording.first()));
    std::printf("| condition | per moment | matches |\n|---|---|---|\n");
    for (const auto& [name, condition] : conditions) {
        int64_t best = INT64_MAX;
        size_t matches = 0;
        for (int round = 0; round < 3; ++round) {
            // A new scan for each round, starting at the oldest stored moment, so that every round
            // looks at the whole recording.
            diagram::TriggerScan scan(condition, recording.first());
            const int64_t begin = bench::monotonicNowNs();
            matches = scan.scan(recording, recording.end()).size();
            // The fastest round is the one least disturbed by other work on the machine.
            best = std::min(best, bench::monotonicNowNs() - begin);
        }
        // Divided by the moments stored: 100 ms over 4,000,000 moments is 25 ns each.
        std::printf("| %s | %.1f ns | %zu |\n", name, double(best) / double(recording.end() - recording.first()),
                    matches);
    }
}

void exportTimes()
{
    int64_t nowNs = 0;
    PortRecorder recording([&nowNs] { return nowNs; });
    fillRecording(recording, nowNs);
    QTemporaryDir dir;
    const files::ExportRange range = files::wholeRecording(recording);
    std::printf("\nExporting the whole recording, %llu moments over %s (aim: at most 2 s), best of 3:\n",
                (unsigned long long)(recording.end() - recording.first()), qPrintable(diagram::formatTime(nowNs)));
    std::printf("| format | time | file |\n|---|---|---|\n");
    // The wrappers give both exports one signature so that a single loop can time them. They hold
    // references to recording and range, which must outlive them.
    const std::pair<const char*, std::function<bool(const QString&, QString&)>> formats[] = {
        {"VCD, 1 us", [&](const QString& path, QString& error) { return files::exportVcd(recording, range, 1000, path, error); }},
        {"CSV", [&](const QString& path, QString& error) { return files::exportCsv(recording, range, path, error); }},
    };
    for (const auto& [name, write] : formats) {
        // Both formats and all rounds write to this one path, so the size has to be read before
        // the next format starts. The temporary directory removes the file at the end.
        const QString path = dir.filePath(QStringLiteral("export"));
        int64_t best = INT64_MAX;
        for (int round = 0; round < 3; ++round) {
            QString error;
            const int64_t begin = bench::monotonicNowNs();
            if (!write(path, error))
                std::printf("failed: %s\n", qPrintable(error));
            best = std::min(best, bench::monotonicNowNs() - begin);
        }
        // File sizes count 1,000,000 bytes to the MB, unlike the memory figures, which use
        // 1,048,576.
        std::printf("| %s | %.2f s | %.0f MB |\n", name, double(best) / kSecond, double(QFileInfo(path).size()) / 1e6);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is made, and the benchmarks below create
    // views and windows.
    FrameWorkClock application(argc, argv);
    const long liveSeconds = bench::optionValue(argc, argv, "--live-seconds", 20);
    const long liveTurns = bench::optionValue(argc, argv, "--live-turns", 5);
    // --live-only: the live figures alone, as a profile of following wants them.
    if (std::find(argv + 1, argv + argc, std::string("--live-only")) != argv + argc) {
        liveFollowCost(application, liveSeconds, liveTurns);
        return 0;
    }
    soakMemory(); // first, so that its memory figures start from a clean process
    frameTimes();
    recordingOverhead();
    triggerCost();
    exportTimes();
    liveFollowCost(application, liveSeconds, liveTurns);
    return 0;
}
