#pragma once
// Why an FTDI board cannot be used and what the user can do, from libftdi's open result and what the kernel
// shows of the USB devices.
#include "drivers/ftdi/interfacelink.h"
#include "drivers/refusal.h"

#include <string>

namespace inpout::ftdi {

// Where the kernel lists USB devices and their nodes; tests point these at a folder of their own.
struct UsbFiles {
    std::string sysfs = "/sys/bus/usb/devices"; // a folder per device with idVendor, idProduct, busnum, devnum
    std::string devices = "/dev/bus/usb";       // BBB/DDD nodes
};

// description: KELVO_LPT_DEVICE as given, empty for the first board found.
Refusal openRefusal(const OpenFailure& failure, const std::string& description, const UsbFiles& usb);
Refusal unsupportedChip(int chipType);
Refusal setupFailure(Interface interface, const std::string& error);

} // namespace inpout::ftdi
