#pragma once
// Finds the real parallel port to use among those libieee1284 offers and the kernel lists.
#include "drivers/hw/kernelfiles.h"
#include "drivers/refusal.h"

#include <memory>
#include <string>

struct parport;
struct parport_list;

namespace inpout {

using PortList = std::unique_ptr<parport_list, void (*)(parport_list*)>;

struct FoundPort {
    PortList list;     // owns port
    parport* port;     // null when refused
};

// choice: a port name ("parport0") or a 0-based index; empty for the first port.
FoundPort findPort(const std::string& choice, const KernelFiles& kernel, Refusal& refusal);

} // namespace inpout
