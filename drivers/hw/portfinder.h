#pragma once
// Finds the real parallel port to use among those libieee1284 offers and the kernel lists.
#include "drivers/hw/kernelfiles.h"
#include "drivers/refusal.h"

#include <memory>
#include <string>
#include <vector>

struct parport;
struct parport_list;

namespace inpout {

using PortList = std::unique_ptr<parport_list, void (*)(parport_list*)>;

struct FoundPort {
    PortList list;     // owns port
    parport* port;     // null when refused
};

struct ListedPort {
    std::string name;
    unsigned long base;
};

// The ports libieee1284 offers that the kernel lists, in its order; empty with the refusal when none.
std::vector<ListedPort> listedPorts(const KernelFiles& kernel, Refusal& refusal);

// choice: a port name ("parport0") or a 0-based index; empty for the first port.
FoundPort findPort(const std::string& choice, const KernelFiles& kernel, Refusal& refusal);

} // namespace inpout
