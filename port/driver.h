#pragma once
// What every port access goes through: write a byte to an I/O address, read one back.
#include <cstdint>

class PortDriver {
public:
    virtual ~PortDriver() = default;
    virtual void Out32(uint16_t address, uint16_t value) = 0;
    virtual uint16_t Inp32(uint16_t address) = 0;
};
