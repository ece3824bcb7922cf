/*
 * Plays the device side of an FT2232H or FT232R in memory. Control transfers are decoded first:
 * standard ones get descriptors, vendor ones go to vendorIn or vendorOut. The mode request stored
 * by vendorOut decides how bulkOut reads its bytes, and in a mode other than bit-bang or MPSSE
 * they are dropped. MPSSE reads queue their results per interface until bulkIn packs them behind
 * the modem status. The bulk methods index the interfaces directly, so a caller has to check the
 * endpoint with isBulkIn or isBulkOut first.
 */
#include "tests/usb/ftdichip.h"

#include "platform/clockwait.h"

#include <cinttypes>

namespace {

// Both modes are compared with the high byte of the value in the set-mode request.
constexpr uint8_t kBitBang = 0x01;
constexpr uint8_t kMpsse = 0x02;
// The modem status that starts every bulk-in packet: CTS and DSR set, transmitter empty.
constexpr uint8_t kModemStatus[] = {0x31, 0x60};
constexpr size_t kPacketSize = 64; // full speed

// Length, type 3, then UTF-16LE: "FTDI" becomes 10 bytes, starting 10, 3, 'F', 0. The zero high
// bytes are right for ASCII only, and the length byte limits the text to 126 characters.
std::vector<uint8_t> stringDescriptor(const std::string& text)
{
    std::vector<uint8_t> bytes {uint8_t(2 + 2 * text.size()), 3};
    for (const char c : text)
        bytes.insert(bytes.end(), {uint8_t(c), 0});
    return bytes;
}

void appendBulkInterface(std::vector<uint8_t>& config, uint8_t number)
{
    // Interface 0 gets endpoints 0x81 and 0x02, interface 1 gets 0x83 and 0x04.
    // interfaceOfEndpoint relies on this numbering.
    const uint8_t in = uint8_t(0x81 + 2 * number);
    const uint8_t out = uint8_t(0x02 + 2 * number);
    // Vendor-specific class with two endpoints; the last byte names string 2, the product name.
    config.insert(config.end(), {9, 4, number, 0, 2, 0xFF, 0xFF, 0xFF, 2});
    config.insert(config.end(), {7, 5, in, 2, uint8_t(kPacketSize), 0, 0});
    config.insert(config.end(), {7, 5, out, 2, uint8_t(kPacketSize), 0, 0});
}

} // namespace

// The log stays the caller's: it has to be open as long as the chip is used, and the chip does not
// close it.
FtdiChip::FtdiChip(ChipKind kind, std::FILE* log)
    : kind_(kind), log_(log), interfaces_(kind == ChipKind::Ft2232h ? 2 : 1)
{
}

std::optional<std::vector<uint8_t>> FtdiChip::descriptor(uint8_t type, uint8_t index) const
{
    const bool dual = kind_ == ChipKind::Ft2232h;
    if (type == 1) {
        // bcdDevice tells libftdi the chip: 0x0700 an FT2232H, 0x0600 an FT232R.
        const uint8_t product = dual ? 0x10 : 0x01;
        const uint8_t release = dual ? 0x07 : 0x06;
        // Words are little-endian: 0x03, 0x04 is vendor 0x0403, and 0x10, 0x60 is product 0x6010.
        return std::vector<uint8_t> {18, 1, 0x00, 0x02, 0, 0, 0, 64, 0x03, 0x04, product, 0x60, 0x00, release,
                                     1, 2, 3, 1};
    }
    if (type == 2) {
        std::vector<uint8_t> config {9, 2, 0, 0, uint8_t(interfaces_.size()), 1, 0, 0x80, 50};
        for (size_t i = 0; i < interfaces_.size(); ++i)
            appendBulkInterface(config, uint8_t(i));
        // The total length is known only now: 9 bytes plus 23 per interface, so 32 or 55. Both fit
        // the low byte, and byte 3 stays 0.
        config[2] = uint8_t(config.size());
        return config;
    }
    if (type == 3) {
        switch (index) {
        case 0:
            // String 0 is the list of languages, here only 0x0409, US English.
            return std::vector<uint8_t> {4, 3, 0x09, 0x04};
        case 1:
            return stringDescriptor("FTDI");
        case 2:
            return stringDescriptor(dual ? "Dual RS232-HS" : "FT232R USB UART");
        case 3:
            return stringDescriptor("KELVO001");
        }
    }
    return std::nullopt; // no device qualifier or BOS at full speed
}

FtdiChip::Interface* FtdiChip::interfaceOfIndex(uint16_t wIndex)
{
    // The request counts interfaces from 1, and 0 also means the first: 0 and 1 give A, 2 gives B.
    // The high byte is ignored.
    const size_t number = (wIndex & 0xFF) == 0 ? 0 : size_t(wIndex & 0xFF) - 1;
    return number < interfaces_.size() ? &interfaces_[number] : nullptr;
}

std::optional<std::vector<uint8_t>> FtdiChip::control(const std::array<uint8_t, 8>& setup)
{
    const uint8_t requestType = setup[0];
    const uint8_t request = setup[1];
    const uint16_t value = uint16_t(setup[2] | setup[3] << 8);
    const uint16_t index = uint16_t(setup[4] | setup[5] << 8);
    const size_t length = size_t(setup[6] | setup[7] << 8);
    std::optional<std::vector<uint8_t>> answer;
    // Bits 5 and 6 of the request type give its class, and 0x40 is vendor; bit 7 is set for IN.
    if ((requestType & 0x60) == 0x40) {
        Interface* port = interfaceOfIndex(index);
        if (!port)
            return std::nullopt;
        const size_t number = size_t(port - interfaces_.data());
        if (requestType & 0x80)
            answer = vendorIn(request, length, *port, number);
        else
            vendorOut(request, value, *port, number);
        if (!(requestType & 0x80))
            return std::vector<uint8_t> {};
    } else if (requestType == 0x80 && request == 6) {
        // The high byte of the value is the descriptor type and the low byte its index, so 0x0302
        // asks for string 2.
        answer = descriptor(uint8_t(value >> 8), uint8_t(value));
    } else if (requestType == 0x80 && request == 8) {
        answer = std::vector<uint8_t> {1}; // the one configuration
    } else if ((requestType & 0x80) && request == 0) {
        answer = std::vector<uint8_t> {0, 0}; // status
    } else if (!(requestType & 0x80)) {
        return std::vector<uint8_t> {}; // set configuration, interface, clear feature: taken
    }
    // The host may ask for less than there is, such as the first 9 bytes of a configuration to
    // learn its total length. An unset answer passes through as a stall.
    if (answer && answer->size() > length)
        answer->resize(length);
    return answer;
}

std::optional<std::vector<uint8_t>> FtdiChip::vendorIn(uint8_t request, size_t length, const Interface& port,
                                                       size_t interface) const
{
    switch (request) {
    case 0x05: // poll modem status
        return std::vector<uint8_t>(std::begin(kModemStatus), std::end(kModemStatus));
    case 0x0A: // latency timer
        return std::vector<uint8_t> {uint8_t(port.latencyMs)};
    case 0x0C: // read pins
        logPins("read", interface, "", lowPins(interface));
        return std::vector<uint8_t> {lowPins(interface)};
    default: // EEPROM words and the rest: a blank chip, and ftdi_sio's probe gets as many bytes as it asks
        return std::vector<uint8_t>(length, 0xFF);
    }
}

// Requests not handled here change nothing, and control still acknowledges them.
void FtdiChip::vendorOut(uint8_t request, uint16_t value, Interface& port, size_t interface)
{
    if (request == 0x00 && value != 0) {
        port.answers.clear(); // purge
    } else if (request == 0x09) {
        port.latencyMs = value & 0xFF;
    } else if (request == 0x0B) {
        // A value of 0x01FF selects bit-bang with all eight pins as outputs. The pin latches keep
        // their values across a mode change.
        port.bitmode = value >> 8;
        port.bitbangOutputs = uint8_t(value);
        std::fprintf(log_, "%" PRId64 " mode %c 0x%02x 0x%02x\n", platform::monotonicNowNs(), char('A' + interface),
                     port.bitmode, port.bitbangOutputs);
    }
}

bool FtdiChip::isBulkOut(uint8_t endpoint) const
{
    return endpoint % 2 == 0 && endpoint > 0 && interfaceOfEndpoint(endpoint) < interfaces_.size();
}

bool FtdiChip::isBulkIn(uint8_t endpoint) const
{
    return endpoint % 2 == 1 && interfaceOfEndpoint(endpoint) < interfaces_.size();
}

void FtdiChip::bulkOut(uint8_t endpoint, const std::vector<uint8_t>& data)
{
    const size_t number = interfaceOfEndpoint(endpoint);
    Interface& port = interfaces_[number];
    if (port.bitmode == kMpsse) {
        runMpsse(port, number, data);
    } else if (port.bitmode == kBitBang) {
        // Each byte is a new state of the pins, so each gets its own log line, with the input bits
        // masked out.
        for (const uint8_t byte : data) {
            port.low = byte;
            logPins("pins", number, "", uint8_t(byte & port.bitbangOutputs));
        }
    }
}

void FtdiChip::runMpsse(Interface& port, size_t interface, const std::vector<uint8_t>& data)
{
    for (size_t i = 0; i < data.size(); ++i) {
        const uint8_t command = data[i];
        // A set command needs its level and direction bytes in the same transfer, as nothing is
        // carried over to the next one.
        if ((command == 0x80 || command == 0x82) && i + 2 < data.size()) {
            const bool low = command == 0x80;
            (low ? port.low : port.high) = data[i + 1];
            (low ? port.lowOutputs : port.highOutputs) = data[i + 2];
            logPins("pins", interface, low ? "L" : "H", uint8_t(data[i + 1] & data[i + 2]));
            i += 2;
        } else if (command == 0x81 || command == 0x83) {
            const bool low = command == 0x81;
            port.answers.push_back(low ? lowPins(interface) : highPins(interface));
            logPins("read", interface, low ? "L" : "H", port.answers.back());
        } else if (command != 0x87) {
            // 0x87, send immediate, needs no work because answers can be fetched as soon as they
            // are queued. Other opcodes are echoed after 0xFA, which hosts use to synchronise.
            port.answers.insert(port.answers.end(), {0xFA, command}); // bad command
        }
    }
}

std::vector<uint8_t> FtdiChip::bulkIn(uint8_t endpoint)
{
    std::deque<uint8_t>& answers = interfaces_[interfaceOfEndpoint(endpoint)].answers;
    std::vector<uint8_t> packet(std::begin(kModemStatus), std::end(kModemStatus));
    // The limit includes the two status bytes, so a packet carries up to 62 answers: 100 queued
    // bytes leave as 62 and 38. With none queued the packet is the status alone.
    while (!answers.empty() && packet.size() < kPacketSize) {
        packet.push_back(answers.front());
        answers.pop_front();
    }
    return packet;
}

bool FtdiChip::hasAnswers(uint8_t endpoint) const
{
    return !interfaces_[interfaceOfEndpoint(endpoint)].answers.empty();
}

// Only reports the setting; bulkIn itself does not wait.
int FtdiChip::latencyMs(uint8_t endpoint) const
{
    return interfaces_[interfaceOfEndpoint(endpoint)].latencyMs;
}

void FtdiChip::setWires(size_t interface, bool high, uint8_t levels)
{
    if (interface < interfaces_.size())
        (high ? interfaces_[interface].highWires : interfaces_[interface].lowWires) = levels;
}

uint8_t FtdiChip::lowPins(size_t interface) const
{
    const Interface& port = interfaces_[interface];
    const uint8_t outputs =
        port.bitmode == kBitBang ? port.bitbangOutputs : port.bitmode == kMpsse ? port.lowOutputs : 0;
    // Outputs read back the latch, inputs the wires: latch 0x5A, outputs 0x0F and wires 0xFF give
    // 0xFA.
    return uint8_t((port.low & outputs) | (port.lowWires & ~outputs));
}

uint8_t FtdiChip::highPins(size_t interface) const
{
    const Interface& port = interfaces_[interface];
    const uint8_t outputs = port.bitmode == kMpsse ? port.highOutputs : 0;
    uint8_t wires = port.highWires;
    // The plug replaces whatever setWires put on this byte. With 0x12 on A's low pins it reads
    // 0xF2, the upper three bits being pulled high.
    if (loopback_ && kind_ == ChipKind::Ft2232h && interface == 1)
        wires = uint8_t((lowPins(0) & 0x1F) | 0xE0);
    return uint8_t((port.high & outputs) | (wires & ~outputs));
}

void FtdiChip::logPins(const char* event, size_t interface, const char* byte, uint8_t levels) const
{
    std::fprintf(log_, "%" PRId64 " %s %c%s 0x%02x\n", platform::monotonicNowNs(), event, char('A' + interface), byte,
                 levels);
    // Flushed line by line, so a reader of the log sees the event without waiting for the buffer
    // to fill.
    std::fflush(log_);
}
