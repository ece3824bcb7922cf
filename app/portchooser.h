#pragma once
// Which port the window drives: the remembered one at start-up (with the simulated port offered when it cannot
// be had), and the one chosen in the "Порт…" dialog, remembered and taken at once when no run goes: the
// driver re-attached to it and the start-up reset done on it.
#include "app/portsettings.h"

class IndicatorPanels;
class PortDialog;
class PortLibrary;
class PortStatus;
class QWidget;
class Session;

// At start-up, once the driver is loaded: goes on with the remembered port unless the environment names one.
// False when it cannot be had and the user would rather not go on with the simulated port.
bool takeRememberedPort(PortLibrary& driver);

class PortChooser {
public:
    PortChooser(QWidget* window, PortLibrary& driver, Session& session, IndicatorPanels& lamps, PortStatus& status);
    ~PortChooser();

    // The dialog, then use() with what it chose.
    void choose();
    // Re-attaches to the choice, resets the port and remembers it; while a run goes or the environment names
    // the port, only remembers it. A port that cannot be had is told and neither taken nor remembered.
    void use(const PortChoice& choice);

private:
    PortLibrary& driver_;
    Session& session_;
    IndicatorPanels& lamps_;
    PortStatus& status_;
    PortDialog* dialog_;
};
