// The fake's libftdi and libusb entries, with the real library's rules: the interface is chosen before the
// open, an interface is claimed once, a transfer to a board that is gone fails with libftdi's texts.
#include "fakeftdi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <libusb.h>

// Answers libftdi and libusb calls from one in-memory Library, so a test can set up boards and
// then read back what reached their pins. Devices and handles carry only an index into
// Library::boards, and boardOf and interfaceOf lead from an open context to the state it works on.
// A context gets its handle from ftdi_usb_open_string and loses it in ftdi_usb_close or ftdi_free;
// the pin, mode and data calls need it in between. Written bytes set the interface's latches
// directly or, in MPSSE mode, go through runMpsse, whose answers wait for ftdi_read_data.
struct libusb_device {
    size_t board;
};
struct libusb_device_handle {
    libusb_device device;
};

namespace fakeftdi {

// Output pins show the latch and input pins the wires. With low 0x05, outputs 0x0F and wires 0xFF
// the result is 0x05 | 0xF0 = 0xF5. In any mode but bit-bang and MPSSE the mask is 0, so the wires
// alone are read.
uint8_t Interface::lowPins() const
{
    const uint8_t outputs = bitmode == BITMODE_BITBANG ? bitbangOutputs : bitmode == BITMODE_MPSSE ? lowOutputs : 0;
    return uint8_t((low & outputs) | (lowWires & ~outputs));
}

uint8_t Interface::highPins() const
{
    // Bit-bang drives the low byte only, so outside MPSSE the high byte is all inputs, whatever
    // was latched before.
    const uint8_t outputs = bitmode == BITMODE_MPSSE ? highOutputs : 0;
    return uint8_t((high & outputs) | (highWires & ~outputs));
}

Library& library()
{
    static Library instance;
    return instance;
}

void reset()
{
    // Assigning over the instance keeps references to the Library valid but ends those to its
    // boards. A context still open across a reset has an index into an empty vector, and at()
    // throws for it.
    library() = Library {};
}

} // namespace fakeftdi

namespace {

using fakeftdi::library;

fakeftdi::Board& boardOf(const ftdi_context* ftdi)
{
    return library().boards.at(ftdi->usb_dev->device.board);
}

fakeftdi::Interface& interfaceOf(const ftdi_context* ftdi)
{
    // ftdi->index counts from 1 (INTERFACE_A), the array from 0.
    return boardOf(ftdi).interfaces.at(size_t(ftdi->index) - 1);
}

int fail(ftdi_context* ftdi, int code, const char* text)
{
    // Only the pointer is kept, so the text must outlive the context; the callers pass string
    // literals.
    ftdi->error_str = text;
    return code;
}

// The board a description names, or -1.
int findBoard(const char* description)
{
    unsigned bus = 0, address = 0, vendor = 0, product = 0, index = 0;
    char serial[64] = "";
    const auto& boards = library().boards;
    if (std::sscanf(description, "d:%u/%u", &bus, &address) == 2) {
        for (size_t i = 0; i < boards.size(); ++i)
            if (!boards[i].gone && unsigned(boards[i].bus) == bus && unsigned(boards[i].address) == address)
                return int(i);
        return -1;
    }
    // %i takes the 0x prefix of the ids. The serial ends at the first blank or after 63
    // characters, so a serial with a space in it cannot be matched this way.
    const bool bySerial = std::sscanf(description, "s:%i:%i:%63s", &vendor, &product, serial) == 3;
    // The index may be left out: two fields are enough and it stays 0, the first match. The result
    // -2 tells an unreadable description from -1, a board that is not there.
    if (!bySerial && std::sscanf(description, "i:%i:%i:%u", &vendor, &product, &index) < 2)
        return -2;
    for (size_t i = 0; i < boards.size(); ++i) {
        if (boards[i].gone || vendor != 0x0403 || unsigned(boards[i].product) != product)
            continue;
        // The index counts down over matching boards only: with "i:0x0403:0x6010:1" the first
        // FT2232H compares 1 and leaves 0, and the second one is returned.
        if (bySerial ? boards[i].serial == serial : index-- == 0)
            return int(i);
    }
    return -1;
}

void runMpsse(fakeftdi::Interface& chip, const unsigned char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        const unsigned char command = bytes[i];
        // A set command takes two operands, levels and then directions, which must be skipped or
        // they would run as commands. The bytes 80 05 0F 81 latch 0x05 on four outputs and then
        // queue 0xF5 if the wires are high. A set command cut short by the end of the buffer falls
        // through to the "bad command" answer, as nothing is carried over to the next write.
        if ((command == SET_BITS_LOW || command == SET_BITS_HIGH) && i + 2 < size) {
            const bool low = command == SET_BITS_LOW;
            (low ? chip.low : chip.high) = bytes[i + 1];
            (low ? chip.lowOutputs : chip.highOutputs) = bytes[i + 2];
            i += 2;
        } else if (command == GET_BITS_LOW) {
            chip.answers.push_back(chip.lowPins());
        } else if (command == GET_BITS_HIGH) {
            chip.answers.push_back(chip.highPins());
        } else if (command != SEND_IMMEDIATE) {
            chip.answers.insert(chip.answers.end(), {0xFA, command}); // the chip's "bad command"
        }
    }
}

} // namespace

extern "C" {

ftdi_context* ftdi_new(void)
{
    auto* ftdi = new ftdi_context {};
    // With this mode an open unbinds the serial driver and a close does not bring it back; a
    // caller that wants it back must change the mode before closing.
    ftdi->module_detach_mode = AUTO_DETACH_SIO_MODULE;
    ftdi->index = INTERFACE_A;
    ftdi->usb_read_timeout = ftdi->usb_write_timeout = 5000;
    ++library().contextsAlive;
    return ftdi;
}

void ftdi_free(ftdi_context* ftdi)
{
    // Freeing an open context closes the handle without releasing the interface: ftdi_sio stays away.
    if (ftdi->usb_dev) {
        interfaceOf(ftdi).claimed = false;
        delete ftdi->usb_dev;
    }
    delete ftdi;
    --library().contextsAlive;
}

const char* ftdi_get_error_string(ftdi_context* ftdi)
{
    return ftdi->error_str;
}

int ftdi_set_interface(ftdi_context* ftdi, ftdi_interface interface)
{
    if (ftdi->usb_dev)
        return fail(ftdi, -3, "Interface can not be changed on an already open device");
    ftdi->index = interface == INTERFACE_ANY ? INTERFACE_A : interface;
    // The two fields number the same interface differently: INTERFACE_B gives index 2 and
    // interface 1.
    ftdi->interface = ftdi->index - 1;
    return 0;
}

int ftdi_usb_open_string(ftdi_context* ftdi, const char* description)
{
    const int found = findBoard(description);
    if (found == -2)
        return fail(ftdi, -11, "illegal description format");
    if (found < 0)
        return fail(ftdi, -3, "device not found");
    auto& board = library().boards[size_t(found)];
    auto& chip = board.interfaces.at(size_t(ftdi->index) - 1);
    // All the refusals come before the first change of state, so a failed open leaves no handle,
    // no claim and no entry in opened. An injected failure wins over an existing claim.
    if (chip.openResult != 0)
        return fail(ftdi, chip.openResult, "injected open failure");
    if (chip.claimed)
        return fail(ftdi, -5, "unable to claim usb device. Make sure the default FTDI driver is not in use");
    library().opened.push_back(std::string(1, char('A' + ftdi->index - 1)) + " " + description);
    // The context owns this handle until ftdi_usb_close or ftdi_free deletes it.
    ftdi->usb_dev = new libusb_device_handle {{size_t(found)}};
    ftdi->type = static_cast<ftdi_chip_type>(board.type);
    chip.claimed = true;
    chip.serialDriverBound = ftdi->module_detach_mode == DONT_DETACH_SIO_MODULE;
    return 0;
}

int ftdi_usb_close(ftdi_context* ftdi)
{
    auto& chip = interfaceOf(ftdi);
    chip.claimed = false;
    // The driver is bound after a close unless the mode is the plain auto-detach one. The mode is
    // read here, at the close, not remembered from the open.
    chip.serialDriverBound = ftdi->module_detach_mode != AUTO_DETACH_SIO_MODULE;
    delete ftdi->usb_dev;
    // Clearing the pointer keeps a later ftdi_free from releasing the interface and deleting the
    // handle a second time.
    ftdi->usb_dev = nullptr;
    return 0;
}

int ftdi_set_bitmode(ftdi_context* ftdi, unsigned char bitmask, unsigned char mode)
{
    // Interfaces count from 1, so a failingBitmodeOn of 0 matches none of them.
    if (boardOf(ftdi).gone || library().failingBitmodeOn == ftdi->index)
        return fail(ftdi, -1, "unable to configure bitbang mode. Perhaps not a BM/2232C type chip?");
    auto& chip = interfaceOf(ftdi);
    ++chip.controlTransfers;
    chip.bitmode = mode;
    // The mask is stored for each mode, but lowPins uses it in bit-bang only; in MPSSE the
    // directions come from the set commands. The latches survive a change of mode.
    chip.bitbangOutputs = bitmask;
    return 0;
}

int ftdi_set_latency_timer(ftdi_context* ftdi, unsigned char)
{
    if (boardOf(ftdi).gone)
        return fail(ftdi, -2, "unable to set latency timer");
    ++interfaceOf(ftdi).controlTransfers;
    return 0;
}

int ftdi_tcioflush(ftdi_context* ftdi)
{
    if (boardOf(ftdi).gone)
        return fail(ftdi, -1, "FTDI purge of RX buffer failed");
    auto& chip = interfaceOf(ftdi);
    chip.controlTransfers += 2; // one purge request for each direction
    chip.answers.clear();
    return 0;
}

int ftdi_write_data(ftdi_context* ftdi, const unsigned char* buf, int size)
{
    if (boardOf(ftdi).gone)
        return fail(ftdi, -1, "usb bulk write failed");
    auto& chip = interfaceOf(ftdi);
    ++chip.bulkWrites;
    chip.lastBulkWrite.assign(buf, buf + size);
    // Outside MPSSE a non-empty write sets the low latch even in reset mode, though the pins show
    // it only once they are outputs.
    if (chip.bitmode == BITMODE_MPSSE)
        runMpsse(chip, buf, size);
    else if (size > 0)
        chip.low = buf[size - 1]; // the pins end on the last byte clocked out
    return size;
}

int ftdi_read_data(ftdi_context* ftdi, unsigned char* buf, int size)
{
    if (boardOf(ftdi).gone)
        return fail(ftdi, -1, "usb bulk read failed");
    auto& chip = interfaceOf(ftdi);
    ++chip.bulkReads;
    auto& answers = chip.answers;
    if (chip.mute)
        return 0; // a packet with the modem status only
    // A short read is no error: with three answers queued and size 2 it returns 2 and keeps the
    // third, and with none queued it returns 0.
    const int count = std::min(size, int(answers.size()));
    std::memcpy(buf, answers.data(), size_t(count));
    answers.erase(answers.begin(), answers.begin() + count);
    return count;
}

int ftdi_read_pins(ftdi_context* ftdi, unsigned char* pins)
{
    if (boardOf(ftdi).gone)
        return fail(ftdi, -1, "read pins failed");
    auto& chip = interfaceOf(ftdi);
    // Counted as a control transfer; the queue of answers is left as it is.
    ++chip.controlTransfers;
    *pins = chip.lowPins();
    return 0;
}

int ftdi_usb_find_all(ftdi_context*, ftdi_device_list** devlist, int vendor, int product)
{
    // Vendor and product 0: libftdi's own list of FTDI's ids.
    const std::vector<int> defaults {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};
    const auto& boards = library().boards;
    // tail points at the link to fill next, so the entries keep the order of boards and the first
    // needs no special case.
    ftdi_device_list** tail = devlist;
    *devlist = nullptr;
    int count = 0;
    for (size_t i = 0; i < boards.size(); ++i) {
        const bool wanted = vendor == 0 && product == 0
                                ? std::find(defaults.begin(), defaults.end(), boards[i].product) != defaults.end()
                                : vendor == 0x0403 && product == boards[i].product;
        if (boards[i].gone || !wanted)
            continue;
        *tail = new ftdi_device_list {nullptr, new libusb_device {i}};
        tail = &(*tail)->next;
        ++count;
    }
    return count;
}

void ftdi_list_free(ftdi_device_list** devlist)
{
    while (ftdi_device_list* entry = *devlist) {
        *devlist = entry->next;
        // Each entry owns the device made for it in ftdi_usb_find_all. The head moves on before
        // the delete and ends as null, so freeing the list again does nothing.
        delete entry->dev;
        delete entry;
    }
}

int ftdi_usb_get_strings(ftdi_context* ftdi, libusb_device* dev, char* manufacturer, int mnf_len, char* description,
                         int desc_len, char* serial, int serial_len)
{
    const auto& board = library().boards.at(dev->board);
    // Checked before any copying, so on failure the caller's buffers stay untouched. No open
    // context is needed, as the board comes from dev.
    if (board.stringsResult != 0)
        return fail(ftdi, board.stringsResult, "libusb_open() failed");
    const auto copy = [](char* to, int size, const std::string& text) {
        if (to && size > 0)
            std::snprintf(to, size_t(size), "%s", text.c_str());
    };
    copy(manufacturer, mnf_len, "FTDI");
    copy(description, desc_len, "Dual RS232-HS");
    copy(serial, serial_len, board.serial);
    return 0;
}

int libusb_get_device_descriptor(libusb_device* dev, libusb_device_descriptor* descriptor)
{
    // bcdDevice by chip type, as FTDI's chips report it.
    const uint16_t releases[] = {0x200, 0x400, 0x500, 0x600, 0x700, 0x800, 0x900, 0x1000};
    const auto& board = library().boards.at(dev->board);
    *descriptor = {};
    descriptor->idVendor = 0x0403;
    descriptor->idProduct = uint16_t(board.product);
    // The chip type is the index, so it must lie in 0..7: TYPE_2232C is 2 and gives 0x500.
    descriptor->bcdDevice = releases[board.type];
    // In a USB descriptor a string index of 0 means that there is no such string.
    descriptor->iSerialNumber = board.serial.empty() ? 0 : 3;
    return 0;
}

libusb_device* libusb_get_device(libusb_device_handle* handle)
{
    // Points into the handle, so it is valid only until the context is closed or freed.
    return &handle->device;
}

uint8_t libusb_get_bus_number(libusb_device* device)
{
    return uint8_t(library().boards.at(device->board).bus);
}

uint8_t libusb_get_device_address(libusb_device* device)
{
    return uint8_t(library().boards.at(device->board).address);
}

} // extern "C"
