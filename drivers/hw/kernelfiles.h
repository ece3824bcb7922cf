#pragma once
// Where the kernel shows its parallel ports and their device nodes; tests point these at a folder of their own.
#include <string>

namespace inpout {

struct KernelFiles {
    std::string parportProc = "/proc/sys/dev/parport"; // a folder for each port the kernel drives
    std::string devices = "/dev";                      // parportN (ppdev) and usb/lpN (USB printer adapters)
};

} // namespace inpout
