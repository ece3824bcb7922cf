#pragma once
// lptrun --trace: prints every access of the run's port as "<ms> out|in 0x378 0x55", in milliseconds from
// the start of the run.
#include "port/portobserver.h"
#include "tools/lptrun/runclock.h"

#include <cstdio>

class TracePrinter final : public PortObserver {
public:
    TracePrinter(const RunClock& clock, std::FILE* out) : clock_(clock), out_(out) {}

    void portAccessed(uint16_t address, uint8_t value, bool write) override;

private:
    const RunClock& clock_;
    std::FILE* out_;
};
