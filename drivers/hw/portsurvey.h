#pragma once
// Every real port the kernel lists, and whether it can be had now: for a program that lets the user choose.
#include "drivers/hw/kernelfiles.h"
#include "drivers/refusal.h"

#include <string>
#include <vector>

namespace inpout {

struct SeenPort {
    std::string name;   // "parport0"
    unsigned long base; // its base address
    bool inUse;         // the one this library drives now
    Refusal refusal;    // why it cannot be had now; empty reason when it can (or is in use)
};

// inUse: the name of the port this library holds, empty for none. Each other port is opened and claimed as
// HardwarePort does, then let go at once.
std::vector<SeenPort> surveyPorts(const std::string& inUse, const KernelFiles& kernel = {});

// "hw\tNAME\t0xBASE\tok", "hw\tNAME\t0xBASE\tin use" or "hw\tNAME\t0xBASE\tREASON\tFIX", a line each.
std::string surveyLines(const std::vector<SeenPort>& ports);

} // namespace inpout
