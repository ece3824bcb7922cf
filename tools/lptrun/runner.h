#pragma once
// A script run wired as the main window wires it, without the window: the stop button is a flag, the lamps
// show nothing, and the comment box keeps the row error for the caller to print.
#include "exec/interpreter.h"
#include "exec/rows.h"
#include "exec/runhost.h"
#include "exec/timedrun.h"
#include "platform/timers.h"
#include "port/driver.h"
#include "port/generator.h"
#include "port/lampsink.h"
#include "port/monitor.h"
#include "port/portops.h"
#include "port/state.h"

#include <QString>
#include <functional>
#include <optional>

class ScriptRunner final : private RunHost, private MonitorHost {
public:
    ScriptRunner(ScriptRows& rows, PortDriver& driver, platform::MultimediaTimers& timers,
                 platform::WindowTimers& windowTimers, platform::Sleeper& sleeper);

    // The run button: stop released, the run started at the first row (an empty script ends at once).
    void start();
    // The stop button.
    void stop() { ButStopClick(); }

    bool ended() const { return stopPressed_; }
    // Still running with nothing left that could move it on: the timer service refused the next step, and
    // neither the generator nor the monitor runs.
    bool stalled() const;
    // "<row>: Error" once a cell failed to convert.
    const std::optional<QString>& rowError() const { return rowError_; }
    int32_t currentRow() const { return state_.currentRow; }

    // Called each time the run ends.
    std::function<void()> onEnd;

private:
    class NoLamps final : public LampSink {
    public:
        void showDataLamps(uint8_t) override {}
        void showControlLamps(uint8_t) override {}
        void showStatusLamps(uint8_t) override {}
    };

    // RunHost and MonitorHost.
    bool stopPressed() const override { return stopPressed_; }
    void ButStopClick() override;
    void showRowError(const QString& text) override { rowError_ = text; }
    bool scriptRunning() const override { return !stopPressed_; }
    void releaseMonitoringButton() override {}

    MainState state_;
    NoLamps lamps_;
    PortOperations port_;
    Generator generator_;
    Monitor monitor_;
    Interpreter interpreter_;
    TimedRun run_;
    bool stopPressed_ = true;
    std::optional<QString> rowError_;
};
