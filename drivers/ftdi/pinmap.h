#pragma once
// Where the port's 17 lines sit on each FTDI chip, and the register inversions of a real DB-25 port. One table:
// the backend, its tests and the README's wiring tables all follow it.
#include <cstdint>
#include <string>

namespace inpout::ftdi {

// libftdi's interface numbers (INTERFACE_A = 1 ...).
enum class Interface : uint8_t { A = 1, B = 2, C = 3, D = 4 };

// Async bit-bang: 8 pins, set by a written byte, read with ftdi_read_pins. MPSSE: two GPIO bytes, xDBUS
// (commands 0x80/0x81) and xCBUS (0x82/0x83).
enum class Mode : uint8_t { BitBang, Mpsse };
enum class GpioByte : uint8_t { Low, High };

// One register's lines on one interface: register bits firstBit.. (count of them) on pins firstPin.. of the
// interface's byte. count 0: the chip has no pins for them.
struct LineGroup {
    Interface interface = Interface::A;
    Mode mode = Mode::BitBang;
    GpioByte byte = GpioByte::Low;
    uint8_t firstBit = 0;
    uint8_t count = 0;
    uint8_t firstPin = 0;

    // The group's register bits, and its pins within the interface's byte.
    uint8_t registerMask() const { return uint8_t(((1u << count) - 1) << firstBit); }
    uint8_t pinMask() const { return uint8_t(((1u << count) - 1) << firstPin); }
    uint8_t toPins(uint8_t reg) const { return uint8_t(((reg & registerMask()) >> firstBit) << firstPin); }
    uint8_t toRegister(uint8_t pins) const { return uint8_t(((pins & pinMask()) >> firstPin) << firstBit); }
};

struct ChipLayout {
    const char* chip; // as the README names it
    LineGroup data;
    LineGroup control;
    LineGroup status;
    // The lines this chip lacks, said once when the board is opened; empty when all 17 are wired.
    const char* missing;
};

// libftdi's chip type (enum ftdi_chip_type); null for a chip without a layout.
const ChipLayout* layoutFor(int chipType);

// Control bits 0, 1 and 3 (STROBE, AUTO FD, SLCTN IN) drive their pins inverted; status bit 7 reads BUSY
// inverted. Applied here so that a script drives the pins as it would through a DB-25 connector.
inline constexpr uint8_t kControlInverted = 0x0B;
inline constexpr uint8_t kStatusInverted = 0x80;
// With nothing driving them the five status pins are high (pull-ups): levels 0xF8, the register 0x78.
inline constexpr uint8_t kIdleStatusLevels = 0xF8;
inline constexpr uint8_t kIdleStatus = kIdleStatusLevels ^ kStatusInverted;

inline uint8_t controlPins(uint8_t reg, const LineGroup& control)
{
    return control.toPins(uint8_t(reg ^ kControlInverted));
}

// The status register from the pins of its group; lines the chip lacks read as idle.
inline uint8_t statusRegister(uint8_t pins, const LineGroup& status)
{
    const uint8_t levels = uint8_t(status.toRegister(pins) | (kIdleStatusLevels & ~status.registerMask()));
    return uint8_t(levels ^ kStatusInverted);
}

} // namespace inpout::ftdi
