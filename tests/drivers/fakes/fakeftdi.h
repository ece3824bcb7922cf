#pragma once
// A stand-in for the libftdi calls the FTDI backend makes. Each board holds its interfaces' pins as the chip
// does: async bit-bang takes a written byte on its output pins, MPSSE runs the GPIO commands (0x80-0x83, 0x87)
// and queues their answers; input pins read what a test puts on the wires. Opening claims an interface and
// unbinds the serial driver from it, closing gives it back when the detach mode says so. Listing the boards and
// reading their strings claims nothing.
#include <ftdi.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fakeftdi {

struct Interface {
    int openResult = 0;   // what an open of this interface returns, 0 to succeed
    int bitmode = BITMODE_RESET;
    uint8_t bitbangOutputs = 0; // the mask of ftdi_set_bitmode
    // Driven levels and directions (1 = output) of the xDBUS (low) and xCBUS (high) bytes.
    uint8_t low = 0, lowOutputs = 0, high = 0, highOutputs = 0;
    // What the outside drives on input pins; unconnected pins are pulled high.
    uint8_t lowWires = 0xFF, highWires = 0xFF;
    std::vector<uint8_t> answers; // MPSSE answers not yet read
    bool mute = false;            // takes commands but never answers them
    bool claimed = false;
    bool serialDriverBound = true; // ftdi_sio
    // The USB transfers the calls would make on a real board: vendor requests on the control pipe (read pins,
    // bit mode, latency, purges), and the bulk pair.
    int controlTransfers = 0;
    int bulkWrites = 0;
    int bulkReads = 0;
    std::vector<uint8_t> lastBulkWrite;

    // The levels on the pins as a meter sees them.
    uint8_t lowPins() const;
    uint8_t highPins() const;
};

struct Board {
    int product = 0x6010;
    int type = TYPE_2232H;
    int bus = 1;
    int address = 5;
    std::string serial = "FT0001"; // empty: the board has no serial string
    int stringsResult = 0;         // what reading its strings returns, 0 to succeed (-4: cannot open it)
    std::array<Interface, 4> interfaces; // A..D
    bool gone = false;                   // unplugged: every call on it fails

    Interface& a() { return interfaces[0]; }
    Interface& b() { return interfaces[1]; }
    Interface& c() { return interfaces[2]; }
};

struct Library {
    std::vector<Board> boards;
    std::vector<std::string> opened; // the descriptions, in order: "A i:0x0403:0x6010", "B d:1/5", ...
    int contextsAlive = 0;
    int failingBitmodeOn = 0; // an interface (INTERFACE_A..) whose ftdi_set_bitmode fails, 0 for none
};

// The one fake library of the test program; reset() starts every test afresh.
Library& library();
void reset();

} // namespace fakeftdi
