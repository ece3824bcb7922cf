#pragma once
// A port driver that passes every access on and then tells the watching observers what it was.
#include "port/driver.h"
#include "port/portobserver.h"

#include <vector>

class ObservedDriver final : public PortDriver {
public:
    explicit ObservedDriver(PortDriver& port) : port_(port) {}

    void Out32(uint16_t address, uint16_t value) override;
    uint16_t Inp32(uint16_t address) override;

    // Adding twice makes the observer see each access twice; removing one it never had does nothing.
    void addObserver(PortObserver& observer);
    void removeObserver(PortObserver& observer);

private:
    PortDriver& port_;
    // Walked on every access; with no observer that is an empty loop.
    std::vector<PortObserver*> observers_;
};
