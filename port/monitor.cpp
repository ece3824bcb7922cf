#include "port/monitor.h"

Monitor::Monitor(PortOperations& port, platform::WindowTimers& timers, MainState& state, MonitorHost& host)
    : port_(port), timers_(timers), state_(state), host_(host)
{
}

void Monitor::startMonitor()
{
    timers_.setTimer(kTimerId, state_.monitorPeriodMs, [this] { monitorTick(); });
}

void Monitor::stopMonitor()
{
    timers_.killTimer(kTimerId);
}

void Monitor::monitorTick()
{
    // The monitor shows what it reads but leaves statusValue to the read button and GET_STAT rows.
    const uint8_t image = port_.readStatusImage();
    port_.lamps().showStatusLamps(image);
    if ((image & state_.monitorMask) != state_.monitorMask)
        return;
    if (host_.scriptRunning()) {
        host_.endRun();
    } else {
        host_.releaseMonitoringButton();
        stopMonitor();
    }
}
