#pragma once
// What the driver's entries reach: the simulated port or a real one, addressed as LPT1's registers.
#include <cstdint>
#include <string>

namespace inpout {

class PortBackend {
public:
    virtual ~PortBackend() = default;
    virtual void out(uint16_t address, uint8_t value) = 0;
    virtual uint8_t in(uint16_t address) = 0;
    // Which port this is, as LibraryDescription tells it: "kind=KIND" and the kind's own lines.
    virtual std::string description() const = 0;
};

// An address outside the three registers reads as an empty bus.
inline constexpr uint8_t kFloatingBus = 0xFF;

} // namespace inpout
