/*
 * Turns port operations into driver writes and reads, keeping the lamps in step. The sending
 * operations hold the caller for the length of the pulse. Control values for the pulse come from
 * the shared state at the moment of each write.
 */
#include "port/portops.h"

#include "port/registers.h"

PortOperations::PortOperations(PortDriver& driver, LampSink& lamps, platform::Sleeper& sleeper, MainState& state)
    : driver_(driver), lamps_(lamps), sleeper_(sleeper), state_(state)
{
}

void PortOperations::resetPort()
{
    state_.dataValue = 0;
    driver_.Out32(DataPort, state_.dataValue);
    driver_.Out32(ControlPort, state_.sendControlBefore);
    sleeper_.sleepMs(kSendPulseMs);
    driver_.Out32(ControlPort, state_.sendControlAfter);
    state_.controlValue = 0;
}

void PortOperations::writeData(uint8_t value)
{
    driver_.Out32(DataPort, value);
    lamps_.showDataLamps(value);
}

void PortOperations::writeControl(uint8_t value)
{
    driver_.Out32(ControlPort, value);
    lamps_.showControlLamps(value);
}

void PortOperations::sendData(uint8_t value)
{
    // The data byte goes out before control changes, so it is already there when the pulse begins.
    driver_.Out32(DataPort, value);
    driver_.Out32(ControlPort, state_.sendControlBefore);
    // Shown before the wait, so the lamps match the port during the pulse.
    lamps_.showControlLamps(state_.sendControlBefore);
    sleeper_.sleepMs(kSendPulseMs);
    driver_.Out32(ControlPort, state_.sendControlAfter);
    lamps_.showControlLamps(state_.sendControlAfter);
    lamps_.showDataLamps(value);
}

uint8_t PortOperations::readStatusImage()
{
    // Touches neither state nor lamps, which lets the monitor poll without changing statusValue.
    return statusImage(static_cast<uint8_t>(driver_.Inp32(StatusPort) & 0xFF));
}

uint8_t PortOperations::readStatus()
{
    const uint8_t image = readStatusImage();
    state_.statusValue = image;
    lamps_.showStatusLamps(image);
    return image;
}
