#pragma once
// A port driver that shows every access passing through it to an observer (a recording, a VCD file).
#include "port/driver.h"
#include "port/portobserver.h"

class ObservedDriver final : public PortDriver {
public:
    ObservedDriver(PortDriver& port, PortObserver& observer) : port_(port), observer_(observer) {}

    void Out32(uint16_t address, uint16_t value) override
    {
        port_.Out32(address, value);
        observer_.portAccessed(address, static_cast<uint8_t>(value & 0xFF), true);
    }
    uint16_t Inp32(uint16_t address) override
    {
        const uint16_t value = port_.Inp32(address);
        observer_.portAccessed(address, static_cast<uint8_t>(value & 0xFF), false);
        return value;
    }

private:
    PortDriver& port_;
    PortObserver& observer_;
};
