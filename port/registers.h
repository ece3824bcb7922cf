#pragma once
// The printer port's three registers at base 0x378 and the status image.
#include <cstdint>

inline constexpr uint16_t DataPort = 0x378;
inline constexpr uint16_t StatusPort = 0x379;
inline constexpr uint16_t ControlPort = 0x37A;

// Control register bits.
inline constexpr uint8_t kStrobe = 1;
inline constexpr uint8_t kAutoFd = 2;
inline constexpr uint8_t kInit = 4;
inline constexpr uint8_t kSlctnIn = 8;

// Status image bits: the five input lines packed into one byte.
inline constexpr uint8_t kError = 1;
inline constexpr uint8_t kSlct = 2;
inline constexpr uint8_t kPe = 4;
inline constexpr uint8_t kAck = 8;
inline constexpr uint8_t kBusy = 16;

// Register bits 3..7 become image bits 0..4; BUSY reads inverted on the wire, so it is turned back.
inline constexpr uint8_t statusImage(uint8_t raw)
{
    return static_cast<uint8_t>((raw >> 3) ^ 0x10);
}
