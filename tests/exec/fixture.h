#pragma once
// A script run wired as the main window wires it, over a virtual clock and a recording port.
#include "exec/rows.h"
#include "exec/session.h"
#include "platform/virtualclock.h"
#include "port/lampsink.h"
#include "port/recordingdriver.h"
#include "port/registers.h"
#include "port/state.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

// Command, Par1 .. Par4; cells left out are blank, as the editor makes them.
struct Row {
    QString command;
    QString par1 = QStringLiteral(" ");
    QString par2 = QStringLiteral(" ");
    QString par3 = QStringLiteral(" ");
    QString par4 = QStringLiteral(" ");
};

// The table, recording when each row's command cell is read: that is when the row starts to run.
class FakeRows final : public ScriptRows {
public:
    explicit FakeRows(std::function<int64_t()> nowMs) : nowMs_(std::move(nowMs)) {}

    std::vector<Row> rows;
    struct Visit {
        int64_t ms;
        int row;
        bool operator==(const Visit&) const = default;
    };
    // Reading a cell does not change the table, so the log may grow from a const reader.
    mutable std::vector<Visit> visits;
    std::vector<int> visitedRows() const;

    int rowCount() const override { return static_cast<int>(rows.size()); }
    QString cell(int row, Cell which) const override;

private:
    std::function<int64_t()> nowMs_;
};

struct LampCall {
    char lamps; // 'D', 'C' or 'S'
    uint8_t value;
    bool operator==(const LampCall&) const = default;
};

class RecordingLamps final : public LampSink {
public:
    std::vector<LampCall> calls;
    void showDataLamps(uint8_t value) override { calls.push_back({'D', value}); }
    void showControlLamps(uint8_t value) override { calls.push_back({'C', value}); }
    void showStatusLamps(uint8_t image) override { calls.push_back({'S', image}); }
};

// What the window would show: when each run ended, the row errors, and the monitoring button's releases.
class FakeHost final : public SessionHost {
public:
    std::function<int64_t()> nowMs;
    std::vector<int64_t> stopTimes;
    std::vector<QString> comments;
    // The same errors as the status bar and lptrun tell them.
    std::vector<QString> sentences;
    int monitoringButtonReleases = 0;
    int activityChanges = 0;

    void runEnded() override { stopTimes.push_back(nowMs()); }
    void rowError(const RowError& error) override
    {
        comments.push_back(error.commentText());
        sentences.push_back(error.sentence());
    }
    void monitorMatched() override { ++monitoringButtonReleases; }
    void activityChanged() override { ++activityChanges; }
};

// The virtual clock with the timer service's shortest period set before anything reads it.
struct ClockWithResolution {
    explicit ClockWithResolution(uint32_t periodMin) { clock.caps.periodMin = periodMin; }
    platform::VirtualClock clock;
};

class ScriptRun {
public:
    static constexpr int32_t kResolution = 5;

    ScriptRun();

    ClockWithResolution timeBase{kResolution};
    platform::VirtualClock& clock = timeBase.clock;
    MainState state;
    RecordingDriver driver{[this] { return clock.nowMs(); }};
    RecordingLamps lamps;
    FakeHost host;
    FakeRows rows{[this] { return clock.nowMs(); }};
    Session session{driver, SessionTimers{clock, clock, clock}, rows, lamps, state, host};
    PortOperations& port = session.port();
    Generator& generator = session.generator();
    Monitor& monitor = session.monitor();
    TimedRun& run = session.timedRun();

    void load(std::initializer_list<Row> script) { rows.rows = script; }
    // The run button: starts at the first row.
    void pressRun() { session.startRun(); }
    // The stop button.
    void pressStop() { session.endRun(); }
    // The run for up to ms, or until it ends.
    void runFor(int64_t ms) { clock.advance(ms); }
    std::vector<PortAccess> writes() const { return driver.writes(); }
    std::vector<uint8_t> dataWritten() const;
    bool stopped() const { return !session.running(); }
};

std::ostream& operator<<(std::ostream& out, const PortAccess& access);
std::ostream& operator<<(std::ostream& out, const FakeRows::Visit& visit);
std::ostream& operator<<(std::ostream& out, const LampCall& call);
void PrintTo(const QString& text, std::ostream* out);

inline PortAccess dataWrite(int64_t ms, uint8_t value)
{
    return {ms, true, DataPort, value};
}
inline PortAccess controlWrite(int64_t ms, uint8_t value)
{
    return {ms, true, ControlPort, value};
}
