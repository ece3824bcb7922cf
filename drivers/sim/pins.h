#pragma once
// The simulated port's status pins as the bench names and sets them.
#include "port/registers.h"

#include <cstdint>

namespace inpout {

// Pin levels are packed like the status image: ERROR bit 0, SLCT 1, PE 2, ACK 3, BUSY 4 (1 = high).
struct StatusLine {
    const char* name;
    uint8_t bit;
};
inline constexpr StatusLine kStatusLines[] = {{"BUSY", kBusy}, {"ACK", kAck}, {"PE", kPe}, {"SLCT", kSlct}, {"ERROR", kError}};
inline constexpr uint8_t kAllLines = kBusy | kAck | kPe | kSlct | kError;

// The status register as real hardware reads the pins: bits 3..7, BUSY inverted, bits 0..2 zero.
constexpr uint8_t statusRegister(uint8_t pins)
{
    return static_cast<uint8_t>(((pins ^ kBusy) & kAllLines) << 3);
}

} // namespace inpout
