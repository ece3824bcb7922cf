#pragma once
// A script run as the main window runs it, without the window: the lamps show nothing, and the comment box
// keeps the row error for the caller to print.
#include "exec/rows.h"
#include "exec/session.h"
#include "platform/timers.h"
#include "port/driver.h"
#include "port/lampsink.h"
#include "port/state.h"

#include <QString>
#include <functional>
#include <optional>

class ScriptRunner final : private SessionHost {
public:
    ScriptRunner(ScriptRows& rows, PortDriver& driver, platform::MultimediaTimers& timers,
                 platform::WindowTimers& windowTimers, platform::Sleeper& sleeper);

    // The run button: the run started at the first row (an empty script ends at once).
    void start();
    // The stop button.
    void stop() { session_.endRun(); }

    bool ended() const { return !session_.running(); }
    // Still running with nothing left that could move it on: the timer service refused the next step, and
    // neither the generator nor the monitor runs.
    bool stalled() const;
    // Once a cell failed to convert.
    const std::optional<RowError>& rowError() const { return rowError_; }
    int32_t currentRow() const { return state_.currentRow; }
    // The run's owner, for whatever wants to watch the port or reach the pieces of the run.
    Session& session() { return session_; }

    // Called each time the run ends.
    std::function<void()> onEnd;

private:
    // SessionHost
    void runEnded() override;
    void rowError(const RowError& error) override { rowError_ = error; }

    MainState state_;
    NullLampSink lamps_;
    Session session_;
    std::optional<RowError> rowError_;
};
