#pragma once
// The simulated port's registers as one 64-bit word of eight byte lanes, so that one compare-and-swap changes
// any of them and a writer that can only write bytes (the locked access) changes exactly the lanes it means:
// lane 0 data, 1 control, 2 loopback (0/1), 3..7 the pins ERROR, SLCT, PE, ACK, BUSY (0/1, 1 = high).
#include "drivers/backend.h"
#include "drivers/sim/pins.h"

#include <bit>
#include <cstdint>

namespace inpout {

static_assert(std::endian::native == std::endian::little, "lane i is byte i of the word in the file");

using RegisterWord = uint64_t;
using Lanes = uint8_t; // bit i selects lane i

inline constexpr int kDataLane = 0;
inline constexpr int kControlLane = 1;
inline constexpr int kLoopbackLane = 2;
inline constexpr int kFirstPinLane = 3;
inline constexpr int kLaneCount = 8;

constexpr RegisterWord laneValue(int lane, uint8_t value)
{
    return RegisterWord(value) << (8 * lane);
}

constexpr uint8_t laneOf(RegisterWord word, int lane)
{
    return static_cast<uint8_t>(word >> (8 * lane));
}

// The word with the selected lanes taken from values.
constexpr RegisterWord withLanes(RegisterWord word, Lanes lanes, RegisterWord values)
{
    RegisterWord mask = 0;
    for (int lane = 0; lane < kLaneCount; ++lane)
        if (lanes & (1u << lane))
            mask |= laneValue(lane, 0xFF);
    return (word & ~mask) | (values & mask);
}

// Pin bits (as kStatusLines) to the pin lanes they select, and the lanes' values for the given levels.
constexpr Lanes pinLanes(uint8_t pinMask)
{
    return static_cast<Lanes>((pinMask & kAllLines) << kFirstPinLane);
}
constexpr RegisterWord pinValues(uint8_t levels)
{
    RegisterWord values = 0;
    for (int pin = 0; pin < 5; ++pin)
        values |= laneValue(kFirstPinLane + pin, (levels >> pin) & 1);
    return values;
}

constexpr uint8_t pinsOf(RegisterWord word)
{
    uint8_t pins = 0;
    for (int pin = 0; pin < 5; ++pin)
        pins |= static_cast<uint8_t>((laneOf(word, kFirstPinLane + pin) & 1) << pin);
    return pins;
}

// As the port reads the pins now: the loopback plug wires D0..D4 to ERROR, SLCT, PE, ACK, BUSY, the pin bits' order.
constexpr uint8_t pinsSeen(RegisterWord word)
{
    return laneOf(word, kLoopbackLane) != 0 ? static_cast<uint8_t>(laneOf(word, kDataLane) & kAllLines) : pinsOf(word);
}

// What Inp32 reads: 0x378 and 0x37A the last byte written, 0x379 the pins.
constexpr uint8_t readRegister(RegisterWord word, uint16_t address)
{
    if (address == DataPort)
        return laneOf(word, kDataLane);
    if (address == StatusPort)
        return statusRegister(pinsSeen(word));
    if (address == ControlPort)
        return laneOf(word, kControlLane);
    return kFloatingBus;
}

// A new port: data 0, control 0, loopback off, every line high as on an unconnected port.
inline constexpr RegisterWord kFreshRegisters = pinValues(kAllLines);

} // namespace inpout
