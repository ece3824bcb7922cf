#pragma once
// The panel's port buttons and the switching lamps: in manual mode each acts on the port at once, in programming
// mode the action buttons insert their row into the script instead.
#include "exec/session.h"
#include "port/state.h"

class MainWindowControls;
class RunControls;

class PortPanel {
public:
    PortPanel(MainWindowControls& controls, MainState& state, Session& session, const RunControls& modes);

    // Start-up: the lamps drawn, the port reset, the generator's first value.
    void startUp();

    void setData();
    void sendData();
    void setControl();
    void readStatus();
    void toggleGenerator();
    void toggleMonitoring();
    // What the buttons do in manual mode, whatever the mode: for other programs driving the port.
    void writeData(uint8_t value);
    void sendData(uint8_t value);
    void writeControl(uint8_t value);
    void startGenerator();
    void stopGenerator();
    void startMonitor();
    void stopMonitor();
    // The twelve switching lamps share one rule; each knows its register and bit.
    void dataLampClicked(int bit);
    void controlLampClicked(int bit);

private:
    bool programming() const;
    void endToggling();

    MainWindowControls& controls_;
    MainState& state_;
    Session& session_;
    const RunControls& modes_;
};
