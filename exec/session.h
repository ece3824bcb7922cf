#pragma once
// The owner of a run: builds the port operations, the generator, the monitor, the interpreter and the timed run
// over one port driver, the timers and a host, and is the one place a run ends. The window, the headless runner,
// the benchmarks and the tests each make one instead of wiring the pieces themselves.
#include "exec/interpreter.h"
#include "exec/rows.h"
#include "exec/runhost.h"
#include "exec/timedrun.h"
#include "platform/timers.h"
#include "port/driver.h"
#include "port/generator.h"
#include "port/lampsink.h"
#include "port/monitor.h"
#include "port/observeddriver.h"
#include "port/portobserver.h"
#include "port/portops.h"
#include "port/state.h"

#include <QString>
#include <cstdint>

// The time a session runs on: the real pieces in the program, the virtual clock in tests.
struct SessionTimers {
    platform::MultimediaTimers& timers;
    platform::WindowTimers& windowTimers;
    platform::Sleeper& sleeper;
};

// What the session tells whoever shows the run: the window, or a runner without one. The session keeps the
// run's state itself; these are only the moments the view follows.
class SessionHost {
public:
    virtual ~SessionHost() = default;
    // The run has ended (or a stop found none going) and none of its timers is left.
    virtual void runEnded() {}
    // A row's cell did not convert.
    virtual void rowError(const RowError&) {}
    // The generator could not start; its button springs back.
    virtual void generatorRefused() {}
    // A monitor started outside a run saw all its lines active and stopped; its button springs back.
    virtual void monitorMatched() {}
    // The generator or the monitor started or stopped.
    virtual void activityChanged() {}
    // A run's step timer is about to run the row at this index.
    virtual void rowStarted(int32_t) {}
};

class Session final : private RunHost, private MonitorHost {
public:
    // Starts up as the window does: timerResolution is the service's shortest period, and the send bytes come
    // from the send dialog's boxes. The port is left as it is.
    Session(PortDriver& driver, const SessionTimers& timers, ScriptRows& rows, LampSink& lamps, MainState& state,
            SessionHost& host);
    // No timer of the run outlives it.
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The run button: takes the table's row count and arms the first step timerResolution ms from now. With
    // no row to run the run ends at once and false is returned.
    bool startRun();
    // Ends the run: cancels the generator's timers, the step timer and the monitor, then tells the host.
    void endRun() override;
    // A timed run is going: from a start with rows to the end of the run. A single step is never a run.
    bool running() const { return running_; }
    // Runs the selected row by hand, as a run would but without waiting; returns the row to select next.
    // Past the end of the table (or before its start) that is the first row, and the run is ended.
    int32_t singleStep(int32_t selectedRow);
    // Cancels every timer of the run without telling the host, for an owner going away.
    void cancelTimers();

    // Every port access the session makes is shown to the observers after it happened.
    void addObserver(PortObserver& observer) { driver_.addObserver(observer); }
    void removeObserver(PortObserver& observer) { driver_.removeObserver(observer); }
    // The driver the session's accesses go through, for writes made beside the run (the switching lamps), so
    // that the observers see them too.
    PortDriver& driver() { return driver_; }

    MainState& state() { return state_; }
    PortOperations& port() { return port_; }
    Generator& generator() { return generator_; }
    const Generator& generator() const { return generator_; }
    Monitor& monitor() { return monitor_; }
    const Monitor& monitor() const { return monitor_; }
    Interpreter& interpreter() { return interpreter_; }
    TimedRun& timedRun() { return timedRun_; }
    const TimedRun& timedRun() const { return timedRun_; }

private:
    // RunHost and MonitorHost, for the pieces the session owns: the stop signal is "no run is going".
    bool stopPressed() const override { return !running_; }
    void showRowError(const RowError& error) override { host_.rowError(error); }
    bool scriptRunning() const override { return running_; }
    void releaseMonitoringButton() override { host_.monitorMatched(); }
    void rowStarting(int32_t row) override { host_.rowStarted(row); }

    MainState& state_;
    ScriptRows& rows_;
    SessionHost& host_;
    ObservedDriver driver_;
    PortOperations port_;
    Generator generator_;
    Monitor monitor_;
    Interpreter interpreter_;
    TimedRun timedRun_;
    bool running_ = false;
};
