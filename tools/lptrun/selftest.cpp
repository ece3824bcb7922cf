/*
 * Drives each test pattern onto the data lines, records what the data register and the status
 * lines return, and judges the wires only afterwards, from the whole set of readings. A wire's
 * status bit is compared with each of the five driven lines across all readings, so a crossed wire
 * can be told from a stuck one. The data register's old value is read first and written back
 * before anything is printed.
 */
#include "tools/lptrun/selftest.h"

#include "port/registers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Wire {
    const char* data;
    int dataPin;
    const char* status;
    int statusPin;
};

// Wire i runs from data line Di to status image bit i.
constexpr std::array<Wire, 5> kWires {{{"D0", 2, "ERROR", 15},
                                       {"D1", 3, "SLCT", 13},
                                       {"D2", 4, "PE", 12},
                                       {"D3", 5, "ACK", 10},
                                       {"D4", 6, "BUSY", 11}}};

struct Reading {
    uint8_t written;
    uint8_t readBack; // the data register
    uint8_t image;    // the status lines
};

// All low, walking ones, all high, walking zeros, over all eight data lines.
std::vector<uint8_t> patterns()
{
    // The result is 18 bytes: 0x00, eight with one bit set (0x01 to 0x80), 0xFF, then eight with
    // one bit clear (0xFE to 0x7F).
    std::vector<uint8_t> bytes {0x00};
    for (int bit = 0; bit < 8; ++bit)
        bytes.push_back(uint8_t(1u << bit));
    bytes.push_back(0xFF);
    // The complement is an int, so the cast keeps just its low byte: bit 3 gives 0xF7.
    for (int bit = 0; bit < 8; ++bit)
        bytes.push_back(uint8_t(~(1u << bit)));
    return bytes;
}

bool bitOf(uint8_t byte, size_t bit)
{
    return (byte >> bit) & 1u;
}

// The data line the status line of wire follows in every reading, if any.
std::optional<size_t> followedLine(const std::vector<Reading>& readings, size_t wire)
{
    // The walking ones raise each line alone in one reading, so no two lines share a history and
    // at most one can match.
    for (size_t line = 0; line < kWires.size(); ++line) {
        bool follows = true;
        for (const Reading& r : readings)
            follows = follows && bitOf(r.image, wire) == bitOf(r.written, line);
        if (follows)
            return line;
    }
    return std::nullopt;
}

// "ok", "stuck at 0", "stuck at 1", "crossed with D3 (pin 5)" or "follows no single data line".
std::string verdict(const std::vector<Reading>& readings, size_t wire)
{
    const std::optional<size_t> line = followedLine(readings, wire);
    if (line == wire)
        return "ok";
    bool everLow = false;
    bool everHigh = false;
    // Each reading marks the level it saw; a status line that showed only one level is stuck
    // there.
    for (const Reading& r : readings)
        (bitOf(r.image, wire) ? everHigh : everLow) = true;
    if (!everHigh)
        return "stuck at 0";
    if (!everLow)
        return "stuck at 1";
    if (line)
        return std::string("crossed with ") + kWires[*line].data + " (pin " + std::to_string(kWires[*line].dataPin) +
               ")";
    return "follows no single data line";
}

} // namespace

const char* const kLoopbackPlugHelp =
    "  D0 pin 2 - pin 15 ERROR    D1 pin 3 - pin 13 SLCT    D2 pin 4 - pin 12 PE\n"
    "  D3 pin 5 - pin 10 ACK      D4 pin 6 - pin 11 BUSY    (pins 18-25 are ground)\n";

int runSelfTest(PortDriver& port, std::FILE* out)
{
    const uint16_t found = port.Inp32(DataPort);
    std::vector<Reading> readings;
    for (const uint8_t written : patterns()) {
        port.Out32(DataPort, written);
        const uint8_t readBack = uint8_t(port.Inp32(DataPort));
        readings.push_back({written, readBack, statusImage(uint8_t(port.Inp32(StatusPort)))});
    }
    port.Out32(DataPort, found & 0xFF);

    std::fprintf(out, "Loopback self-test: D0..D4 driven, read back on ERROR, SLCT, PE, ACK, BUSY\n");
    size_t wiresOk = 0;
    for (size_t wire = 0; wire < kWires.size(); ++wire) {
        const Wire& w = kWires[wire];
        const std::string state = verdict(readings, wire);
        wiresOk += state == "ok";
        std::fprintf(out, "%s (pin %d) -> %s (pin %d): %s\n", w.data, w.dataPin, w.status, w.statusPin, state.c_str());
    }
    size_t misread = 0;
    const Reading* first = nullptr;
    for (const Reading& r : readings) {
        // misread counts only wrong bytes, and its old value is 0 just once, so first stays on the
        // earliest wrong reading.
        if (r.readBack != r.written && !misread++)
            first = &r;
    }
    if (first)
        std::fprintf(out, "data register read-back: wrong, 0x%02X written, 0x%02X read (%zu of %zu bytes wrong)\n",
                     first->written, first->readBack, misread, readings.size());
    else
        std::fprintf(out, "data register read-back: ok\n");

    // A pass needs all five wires and every read-back; D5 to D7 have no wire, so only the
    // read-back covers them.
    const bool passed = wiresOk == kWires.size() && !first;
    std::fprintf(out, "%s: %zu of %zu wires ok%s\n", passed ? "passed" : "FAILED", wiresOk, kWires.size(),
                 first ? ", data register read-back wrong" : "");
    return passed ? kSelfTestPassed : kSelfTestFailed;
}
