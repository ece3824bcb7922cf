#pragma once
// An FTDI chip as its USB side shows it: descriptors, the vendor requests libftdi and ftdi_sio send (wIndex
// names the interface), a bulk pair per interface, async bit-bang and MPSSE GPIO. Keeps the pin levels, logs
// every output write and pin read with the monotonic time, and takes the levels that the test puts on the input pins.
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

enum class ChipKind { Ft2232h, Ft232r };

class FtdiChip {
public:
    FtdiChip(ChipKind kind, std::FILE* log);

    // A control transfer on endpoint 0: the IN answer (empty for an OUT), or nullopt to stall.
    std::optional<std::vector<uint8_t>> control(const std::array<uint8_t, 8>& setup);
    // Endpoint numbers as USB/IP gives them, without the direction bit.
    bool isBulkOut(uint8_t endpoint) const;
    bool isBulkIn(uint8_t endpoint) const;
    void bulkOut(uint8_t endpoint, const std::vector<uint8_t>& data);
    // One packet: the two modem status bytes, then what the interface has to answer.
    std::vector<uint8_t> bulkIn(uint8_t endpoint);
    bool hasAnswers(uint8_t endpoint) const;
    int latencyMs(uint8_t endpoint) const;

    // interface 0 = A; high: the xCBUS byte.
    void setWires(size_t interface, bool high, uint8_t levels);
    // The self-test's plug: ADBUS0-4 drive the status lines (BCBUS0-4 on the FT2232H).
    void setLoopback(bool on) { loopback_ = on; }

private:
    struct Interface {
        int bitmode = 0;
        uint8_t bitbangOutputs = 0;
        uint8_t low = 0, lowOutputs = 0, high = 0, highOutputs = 0;
        uint8_t lowWires = 0xFF, highWires = 0xFF; // unconnected inputs are pulled high
        int latencyMs = 16;
        std::deque<uint8_t> answers;
    };

    size_t interfaceOfEndpoint(uint8_t endpoint) const { return size_t(endpoint - 1) / 2; }
    Interface* interfaceOfIndex(uint16_t wIndex);
    uint8_t lowPins(size_t interface) const;
    uint8_t highPins(size_t interface) const;
    std::optional<std::vector<uint8_t>> descriptor(uint8_t type, uint8_t index) const;
    std::optional<std::vector<uint8_t>> vendorIn(uint8_t request, size_t length, const Interface& port,
                                                 size_t interface) const;
    void vendorOut(uint8_t request, uint16_t value, Interface& port, size_t interface);
    void runMpsse(Interface& port, size_t interface, const std::vector<uint8_t>& data);
    // event: "pins" for an output write, "read" for a pin read.
    void logPins(const char* event, size_t interface, const char* byte, uint8_t levels) const;

    ChipKind kind_;
    std::FILE* log_;
    std::vector<Interface> interfaces_;
    bool loopback_ = false;
};
