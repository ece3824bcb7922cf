/*
 * Carries out the port buttons, either on the port or as a new script row, depending on the mode
 * held by RunControls. The button handlers check the mode and, in manual mode, go on to the direct
 * calls or the session; the direct calls skip that check, so other callers can use them in either
 * mode. Data and control values pass through the shared MainState, which keeps the last value
 * written. The generator and monitor buttons double as indicators, so their checked state is kept
 * in step with what runs.
 */
#include "app/portpanel.h"

#include "app/controls.h"
#include "app/runcontrols.h"
#include "panel/lamps.h"
#include "script/scripteditor.h"

#include <QToolButton>

PortPanel::PortPanel(MainWindowControls& controls, MainState& state, Session& session, const RunControls& modes)
    : controls_(controls), state_(state), session_(session), modes_(modes)
{
}

// The control lamps are drawn from controlValue as it stands after the reset, so the reset comes
// first.
void PortPanel::startUp()
{
    controls_.lamps->drawFirstPictures();
    session_.port().resetPort();
    state_.genValue = 1;
    state_.genToggleMask = 1;
    controls_.lamps->showControlLamps(state_.controlValue);
    state_.loadedSectionCount = 0;
}

bool PortPanel::programming() const
{
    return modes_.programmingMode();
}

// In manual mode writes the stored data value again; the row is inserted without touching the
// port.
void PortPanel::setData()
{
    if (programming())
        controls_.GroupBox1->insertSetDataRow();
    else
        writeData(state_.dataValue);
}

void PortPanel::sendData()
{
    if (programming())
        controls_.GroupBox1->insertSendDataRow();
    else
        sendData(state_.dataValue);
}

void PortPanel::setControl()
{
    if (programming())
        controls_.GroupBox1->insertSetCntrlRow();
    else
        writeControl(state_.controlValue);
}

// Toggling ends before the new value is stored and written, so the generator is no longer driving
// the port when the value goes out.
void PortPanel::writeData(uint8_t value)
{
    endToggling();
    state_.dataValue = value;
    session_.port().writeData(value);
}

void PortPanel::sendData(uint8_t value)
{
    endToggling();
    state_.dataValue = value;
    session_.port().sendData(value);
}

// Unlike the data writes, this leaves a running generator alone.
void PortPanel::writeControl(uint8_t value)
{
    state_.controlValue = value;
    session_.port().writeControl(value);
}

void PortPanel::readStatus()
{
    if (programming()) {
        controls_.GroupBox1->insertGetStatRow();
        return;
    }
    session_.port().readStatus();
}

void PortPanel::toggleGenerator()
{
    // A click has already flipped the button, so isChecked() is the wanted state, not the old one.
    // In programming mode nothing starts, and the button is released again.
    if (programming()) {
        controls_.GroupBox1->insertTriggerRow();
        controls_.SpeedGen->setChecked(false);
    } else if (controls_.SpeedGen->isChecked()) {
        session_.generator().startGenerator();
    } else {
        session_.generator().stopGenerator();
    }
}

// The generator's button springs back on its own when the start is refused.
void PortPanel::startGenerator()
{
    // Pressed before the start on purpose: a refusal during startGenerator() releases the button,
    // and pressing it afterwards would hide that.
    controls_.SpeedGen->setChecked(true);
    session_.generator().startGenerator();
}

void PortPanel::stopGenerator()
{
    session_.generator().stopGenerator();
    controls_.SpeedGen->setChecked(false);
}

// A data write by hand ends the generator's toggling first, when its button shows it.
void PortPanel::endToggling()
{
    // The button stands for the generator here, so code that starts it must also keep the button
    // checked.
    if (controls_.SpeedGen->isChecked())
        stopGenerator();
}

void PortPanel::toggleMonitoring()
{
    if (programming()) {
        controls_.GroupBox1->insertMonitorRow();
        controls_.SpeedMonitoring->setChecked(false);
    } else if (controls_.SpeedMonitoring->isChecked()) {
        session_.monitor().startMonitor();
    } else {
        session_.monitor().stopMonitor();
    }
}

void PortPanel::startMonitor()
{
    // Pressed first, as for the generator, so that a match reported during the start can still
    // release it.
    controls_.SpeedMonitoring->setChecked(true);
    session_.monitor().startMonitor();
}

void PortPanel::stopMonitor()
{
    session_.monitor().stopMonitor();
    controls_.SpeedMonitoring->setChecked(false);
}

// No mode check here: the lamps get the driver itself and handle the click.
void PortPanel::dataLampClicked(int bit)
{
    controls_.lamps->dataLampClick(bit, session_.driver());
}

void PortPanel::controlLampClicked(int bit)
{
    controls_.lamps->controlLampClick(bit, session_.driver());
}
