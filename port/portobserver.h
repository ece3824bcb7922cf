#pragma once
// Something that watches a run's port accesses (a recorder, a diagram) without taking part in them.
#include <cstdint>

class PortObserver {
public:
    virtual ~PortObserver() = default;
    // Called after each access made through the run's driver: the byte written, or the byte read back.
    // Runs on the thread of the access, inside the access's time budget: no allocation, no blocking.
    virtual void portAccessed(uint16_t address, uint8_t value, bool write) = 0;
};
