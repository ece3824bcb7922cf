#pragma once
// A stand-in for the libieee1284 calls the hardware backend makes. Each port holds its registers as the chip
// does (raw bytes, inverted lines inverted) and answers open and claim as a test sets it up; every call is
// logged, so a test sees the order of the calls and what reached the registers.
#include <ieee1284.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fake1284 {

struct Port {
    std::string name;
    unsigned long base = 0x378; // the base address libieee1284 reports
    int exclusiveOpen = E1284_OK; // ieee1284_open with F1284_EXCL
    int sharedOpen = E1284_OK;    // ieee1284_open without it
    int capabilities = CAP1284_RAW | CAP1284_COMPAT | CAP1284_BYTE;
    int claim = E1284_OK;
    int claimErrno = 0; // errno after a failed claim

    // The chip's registers.
    uint8_t data = 0;
    uint8_t status = 0x78; // raw register
    uint8_t control = 0;   // raw register, bits 0..3
    bool reverse = false;  // data lines are inputs; a read of the data register then sees dataPins
    uint8_t dataPins = 0;

    bool opened = false;
    bool claimed = false;
};

struct Library {
    int findPorts = E1284_OK;
    std::vector<Port> ports;
    std::vector<std::string> calls; // "open parport0 excl", "claim parport0", "write_control parport0 0x0b", ...
    int listsAlive = 0;            // lists found and not yet freed
};

// The one fake library of the test program; reset() starts every test afresh.
Library& library();
void reset();

} // namespace fake1284
