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
// Where a board sits on the bus and what it is.
struct BoardNode {
    int bus = 0;
    int address = 0;
    int vendor = 0;
    int product = 0;
};
// One board found but not opened (failure: libftdi's answer): the permission on its node, or a replug.
Refusal boardRefusal(const OpenFailure& failure, const BoardNode& board, const UsbFiles& usb);
Refusal unsupportedChip(int chipType);
Refusal setupFailure(Interface interface, const std::string& error);

} // namespace inpout::ftdi
