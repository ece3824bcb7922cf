#pragma once
// The five operations through which everything else touches the port.
#include "platform/timers.h"
#include "port/driver.h"
#include "port/lampsink.h"
#include "port/state.h"

class PortOperations {
public:
    static constexpr uint32_t kSendPulseMs = 50;

    PortOperations(PortDriver& driver, LampSink& lamps, platform::Sleeper& sleeper, MainState& state);

    // data 0, control sendControlBefore, 50 ms, control sendControlAfter; draws no lamps.
    void resetPort();
    void writeData(uint8_t value);
    void writeControl(uint8_t value);
    // The send pulse: data, control "before", 50 ms, control "after"; the data lamps change last.
    void sendData(uint8_t value);
    // Reads the inputs into statusValue and the status lamps; returns the status image.
    uint8_t readStatus();
    // Reads the status image without storing or showing it.
    uint8_t readStatusImage();

    LampSink& lamps() { return lamps_; }

private:
    PortDriver& driver_;
    LampSink& lamps_;
    platform::Sleeper& sleeper_;
    MainState& state_;
};
