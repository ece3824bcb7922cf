#pragma once
// Every FTDI board libftdi finds, and whether it can be had now: for a program that lets the user choose.
// Only descriptors and strings are read, over a handle that claims no interface: ftdi_sio keeps the boards'
// serial ports.
#include "drivers/ftdi/refusals.h"
#include "drivers/refusal.h"

#include <string>
#include <vector>

namespace inpout::ftdi {

struct SeenBoard {
    std::string device; // as KELVO_LPT_DEVICE takes it: "s:0x0403:0x6010:SERIAL", or "d:BUS/DEV" without a serial
    std::string model;  // "FT2232H"
    bool inUse;         // the one this library drives now
    Refusal refusal;    // why it cannot be had now; empty reason when it can (or is in use)
};

// inUse: "d:BUS/DEV" of the board this library holds, empty for none.
std::vector<SeenBoard> surveyBoards(const std::string& inUse, const UsbFiles& usb = {});

// "ftdi\tDEVICE\tMODEL\tok", "ftdi\tDEVICE\tMODEL\tin use" or "ftdi\tDEVICE\tMODEL\tREASON\tFIX", a line each.
std::string surveyLines(const std::vector<SeenBoard>& boards);

} // namespace inpout::ftdi
