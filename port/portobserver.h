#pragma once
// Something that watches a run's port accesses (a recorder, a diagram, a file) without taking part in them.
#include <cstdint>

class PortObserver {
public:
    virtual ~PortObserver() = default;
    // Called after each access made through the run's driver: the byte written, or the byte read back.
    // Runs on the thread of the access (the user-interface thread, for a run) and inside that access's time
    // budget, so it must return quickly: no allocation, no lock that another thread holds for long, no waiting
    // on anything. One exception keeps files possible: a writer may hand a full fixed buffer to its file
    // there (the VCD writer does whenever its buffer fills), and must then note a failed write and carry on,
    // not throw. An observer never touches the port, and never adds or removes observers from this call.
    virtual void portAccessed(uint16_t address, uint8_t value, bool write) = 0;
};
