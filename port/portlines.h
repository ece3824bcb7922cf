#pragma once
// The port's seventeen lines as one word: what a recording stores for every moment, and what the timing
// diagram and the VCD file show. The lines are the register bits the lamps show: the data byte, the four
// control bits and the five bits of the status image.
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
    const char* hint;    // the lamp's hint
    const char* vcdName; // the wire's name and identifier in a VCD file
};

inline constexpr std::array<Line, kCount> kLines{{
    {"0 bit", "D0"},       {"1 bit", "D1"},    {"2 bit", "D2"},       {"3 bit", "D3"},
    {"4 bit", "D4"},       {"5 bit", "D5"},    {"6 bit", "D6"},       {"7 bit", "D7"},
    {"-STROBE", "nSTROBE"}, {"-AUTO FD", "nAUTOFD"}, {"-INIT", "nINIT"}, {"-SLCTN IN", "nSLCTIN"},
    {"-ERROR", "nERROR"},  {"SLCT", "SLCT"},   {"PE", "PE"},          {"-ACK", "nACK"},
    {"BUSY", "BUSY"},
}};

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
