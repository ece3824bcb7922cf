#pragma once
// A real parallel port through libieee1284 (ppdev first, then direct I/O). 0x378..0x37A stand for the chosen
// port's data, status and control registers whatever its base address, and carry raw register bytes.
#include "drivers/backend.h"
#include "drivers/hw/portfinder.h"
#include "drivers/refusal.h"

#include <memory>
#include <string>

namespace inpout {

class HardwarePort final : public PortBackend {
public:
    // choice: a port name ("parport0") or a 0-based index; empty for the first port.
    // Claims the port exclusively; null with the reason and fix when it cannot be had.
    static std::unique_ptr<HardwarePort> open(const std::string& choice, Refusal& refusal,
                                              const KernelFiles& kernel = {});
    ~HardwarePort() override; // releases the port
    HardwarePort(const HardwarePort&) = delete;
    HardwarePort& operator=(const HardwarePort&) = delete;

    void out(uint16_t address, uint8_t value) override;
    uint8_t in(uint16_t address) override;
    // "kind=hw", "name=parport0" and "base=0x378".
    std::string description() const override;
    std::string name() const;

private:
    HardwarePort(PortList ports, parport* port);

    PortList ports_;
    parport* port_;
    uint8_t control_ = 0; // the last control byte written, read back as the register holds it
};

} // namespace inpout
