#pragma once
// The port panel: which port the driver library drives, and what it told of that port during the session (its
// state file cut or replaced under it, ...). The library is asked for its notices twice a second on a window
// timer; each notice shows once, in the panel's text as a warning and in its tooltip whole.
#include "app/portdescription.h"
#include "app/portsettings.h"

#include <QString>
#include <cstdint>

class MainWindowControls;
class PortLibrary;
namespace platform {
class WindowTimers;
}

class PortStatus {
public:
    static constexpr uint32_t kNoticeTimerId = 101; // the monitor has 100
    static constexpr uint32_t kNoticeEveryMs = 500;

    PortStatus(MainWindowControls& controls, PortLibrary& driver, platform::WindowTimers& timers);
    ~PortStatus();
    PortStatus(const PortStatus&) = delete;
    PortStatus& operator=(const PortStatus&) = delete;

    const PortDescription& port() const { return port_; }
    // The port in use, as the dialog names its choices.
    PortChoice choice() const;
    // Shows the port as the library describes it now, with no notices; controlPath empty when the socket is off.
    void show(const QString& controlPath);
    // The same, after the library went on with another port.
    void redescribe() { show(controlPath_); }

private:
    void takeNotices();
    void showPanel();

    MainWindowControls& controls_;
    PortLibrary& driver_;
    platform::WindowTimers& timers_;
    PortDescription port_;
    QString controlPath_;
    QString notices_; // the driver's lines since the port was shown, oldest first
};
