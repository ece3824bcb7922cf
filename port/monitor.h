#pragma once
// The input monitor: polls the status lines on the main window's timer 100 until every masked line reads 1.
#include "platform/timers.h"
#include "port/portops.h"
#include "port/state.h"

#include <functional>

class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    // A timed run of the script is going.
    virtual bool scriptRunning() const = 0;
    virtual void endRun() = 0;
    virtual void releaseMonitoringButton() = 0;
};

class Monitor {
public:
    static constexpr uint32_t kTimerId = 100;

    Monitor(PortOperations& port, platform::WindowTimers& timers, MainState& state, MonitorHost& host);

    void startMonitor();
    void stopMonitor();
    bool running() const { return timers_.isTimerSet(kTimerId); }
    // Called whenever running() changes, whoever started or stopped the monitor.
    void setRunningListener(std::function<void()> listener) { runningListener_ = std::move(listener); }
    void monitorTick();

private:
    PortOperations& port_;
    platform::WindowTimers& timers_;
    MainState& state_;
    MonitorHost& host_;
    std::function<void()> runningListener_;
};
