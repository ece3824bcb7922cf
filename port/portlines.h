#pragma once
// The port's seventeen lines as one word: what a recording stores for every moment. The word holds the
// register bits the lamps show (the data byte, the four control bits, the five bits of the status image);
// pinLevels turns it into the levels on the DB-25 connector, which the timing diagram and its files show.
#include <QtGlobal>

#include <array>
#include <cstdint>

namespace portlines {

inline constexpr int kCount = 17;
inline constexpr int kFirstControl = 8;
inline constexpr int kFirstStatus = 12;

// Bits 0..16 are the levels of lines 0..16; the three flags tell which registers have been seen at all, so
// that a line nobody wrote or read yet is shown as unknown rather than low.
inline constexpr uint32_t kLevels = (1u << kCount) - 1;
inline constexpr uint32_t kDataKnown = 1u << 17;
inline constexpr uint32_t kControlKnown = 1u << 18;
inline constexpr uint32_t kStatusKnown = 1u << 19;

struct Line {
    const char* hint; // the lamp's hint, translated where it is shown
    const char* name; // the pin's name: the diagram's row and the wire in a VCD file
    int pin;          // on the DB-25 connector
};

inline constexpr std::array<Line, kCount> kLines{{
    {QT_TRANSLATE_NOOP("port::PortLines", "0 bit"), "D0", 2},
    {QT_TRANSLATE_NOOP("port::PortLines", "1 bit"), "D1", 3},
    {QT_TRANSLATE_NOOP("port::PortLines", "2 bit"), "D2", 4},
    {QT_TRANSLATE_NOOP("port::PortLines", "3 bit"), "D3", 5},
    {QT_TRANSLATE_NOOP("port::PortLines", "4 bit"), "D4", 6},
    {QT_TRANSLATE_NOOP("port::PortLines", "5 bit"), "D5", 7},
    {QT_TRANSLATE_NOOP("port::PortLines", "6 bit"), "D6", 8},
    {QT_TRANSLATE_NOOP("port::PortLines", "7 bit"), "D7", 9},
    {QT_TRANSLATE_NOOP("port::PortLines", "-STROBE"), "nSTROBE", 1},
    {QT_TRANSLATE_NOOP("port::PortLines", "-AUTO FD"), "nAUTOFD", 14},
    {QT_TRANSLATE_NOOP("port::PortLines", "-INIT"), "nINIT", 16},
    {QT_TRANSLATE_NOOP("port::PortLines", "-SLCTN IN"), "nSLCTIN", 17},
    {QT_TRANSLATE_NOOP("port::PortLines", "-ERROR"), "nERROR", 15},
    {QT_TRANSLATE_NOOP("port::PortLines", "SLCT"), "SLCT", 13},
    {QT_TRANSLATE_NOOP("port::PortLines", "PE"), "PE", 12},
    {QT_TRANSLATE_NOOP("port::PortLines", "-ACK"), "nACK", 10},
    {QT_TRANSLATE_NOOP("port::PortLines", "BUSY"), "BUSY", 11},
}};

// The port inverts control bits 0, 1 and 3 on their way to the pins: a set STROBE bit drives nSTROBE low.
// The status image has BUSY's inversion applied already (port/registers.h), so its bits are the pins' levels.
inline constexpr uint32_t kInvertedOnPins = (1u << kFirstControl) | (1u << (kFirstControl + 1))
                                            | (1u << (kFirstControl + 3));

// The lines' levels on the connector; which registers are known stays as it is.
inline constexpr uint32_t pinLevels(uint32_t lines)
{
    return lines ^ kInvertedOnPins;
}

inline constexpr bool level(uint32_t lines, int line)
{
    return (lines >> line) & 1u;
}

inline constexpr uint32_t knownFlag(int line)
{
    return line < kFirstControl ? kDataKnown : line < kFirstStatus ? kControlKnown : kStatusKnown;
}

inline constexpr bool known(uint32_t lines, int line)
{
    return (lines & knownFlag(line)) != 0;
}

inline constexpr uint8_t dataByte(uint32_t lines)
{
    return static_cast<uint8_t>(lines & 0xFF);
}

// Takes one port access into lines. True when the access belongs in a recording: an output register written
// with a value its lines did not have yet, or any read of the status register.
bool take(uint32_t& lines, uint16_t address, uint8_t value, bool write);

} // namespace portlines
