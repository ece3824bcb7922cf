/*
 * Lists the FTDI boards on the USB bus and tells for each how to name it and what stands in the
 * way of using it. surveyBoards has libftdi find the boards and examine read each one's
 * descriptor, serial and refusal. Only then does it pick the device names, since a serial names a
 * board only if no other board of the same ids shares it. surveyLines turns the result into
 * tab-separated text. One libftdi context serves the whole survey and is freed at its end.
 */
#include "drivers/ftdi/boardsurvey.h"

#include "drivers/ftdi/pinmap.h"

#include <algorithm>
#include <cstdio>
#include <ftdi.h>
#include <libusb.h>
#include <memory>

namespace inpout::ftdi {
namespace {

// libftdi tells the chip from bcdDevice only when it opens a board; its rule, for a board left closed.
int chipTypeOf(const libusb_device_descriptor& descriptor)
{
    switch (descriptor.bcdDevice) {
    case 0x200:
        return descriptor.iSerialNumber == 0 ? TYPE_BM : TYPE_AM;
    case 0x500:
        return TYPE_2232C;
    case 0x600:
        return TYPE_R;
    case 0x700:
        return TYPE_2232H;
    case 0x800:
        return TYPE_4232H;
    case 0x900:
        return TYPE_232H;
    case 0x1000:
        return TYPE_230X;
    default:
        // Other revisions count as BM, which has no layout, so examine refuses such a board once
        // its strings have been read.
        return TYPE_BM;
    }
}

std::string modelOf(int chipType)
{
    // A chip with a layout takes its name from there, so the survey and an open port's description
    // agree; the switch names only chips without one.
    if (const ChipLayout* layout = layoutFor(chipType))
        return layout->chip;
    switch (chipType) {
    case TYPE_AM:
        return "FT8U232AM";
    case TYPE_2232C:
        return "FT2232C";
    default:
        return "FT232BM";
    }
}

// A serial that libftdi's "s:" description can name and the port list can carry.
bool usableSerial(const std::string& serial)
{
    // A tab or newline would break up the survey's lines. Bytes from 0x80 up fail one of the two
    // comparisons whether char is signed or not.
    return !serial.empty() && std::all_of(serial.begin(), serial.end(), [](char c) { return c > ' ' && c < 127; });
}

struct FoundBoard {
    BoardNode node;
    std::string serial;
    SeenBoard seen;
};

std::string busAddress(const BoardNode& node)
{
    return "d:" + std::to_string(node.bus) + "/" + std::to_string(node.address);
}

FoundBoard examine(ftdi_context* ftdi, libusb_device* device, const std::string& inUse, const UsbFiles& usb)
{
    libusb_device_descriptor descriptor {};
    libusb_get_device_descriptor(device, &descriptor);
    FoundBoard found {{libusb_get_bus_number(device), libusb_get_device_address(device), descriptor.idVendor,
                       descriptor.idProduct},
                      {},
                      {}};
    const int chipType = chipTypeOf(descriptor);
    found.seen.model = modelOf(chipType);
    found.seen.inUse = busAddress(found.node) == inUse;
    // Opens a handle for the string descriptors and closes it again; no interface is claimed.
    char serial[128] = "";
    const int got = ftdi_usb_get_strings(ftdi, device, nullptr, 0, nullptr, 0, serial, sizeof serial);
    if (got == 0)
        found.serial = serial;
    // The strings are read before this return so that the board in use still gets its serial,
    // while a failed read is not held against it.
    if (found.seen.inUse)
        return found;
    if (got != 0)
        found.seen.refusal = boardRefusal({got, ftdi_get_error_string(ftdi)}, found.node, usb);
    else if (!layoutFor(chipType))
        found.seen.refusal = unsupportedChip(chipType);
    return found;
}

// By serial where it tells the board apart from every other of its ids, else by where it sits on the bus.
std::string deviceOf(const FoundBoard& board, const std::vector<FoundBoard>& all)
{
    const auto same = [&board](const FoundBoard& other) {
        return other.serial == board.serial && other.node.vendor == board.node.vendor &&
               other.node.product == board.node.product;
    };
    // The count includes the board itself, so 2 means a twin: two 0403:6010 boards with serial
    // "A1" become, say, "d:1/5" and "d:1/6".
    if (!usableSerial(board.serial) || std::count_if(all.begin(), all.end(), same) > 1)
        return busAddress(board.node);
    char ids[32];
    std::snprintf(ids, sizeof ids, "s:0x%04x:0x%04x:", board.node.vendor, board.node.product);
    return ids + board.serial;
}

} // namespace

std::vector<SeenBoard> surveyBoards(const std::string& inUse, const UsbFiles& usb)
{
    const std::unique_ptr<ftdi_context, void (*)(ftdi_context*)> ftdi(ftdi_new(), ftdi_free);
    ftdi_device_list* list = nullptr;
    if (!ftdi || ftdi_usb_find_all(ftdi.get(), &list, 0, 0) < 0)
        return {};
    std::vector<FoundBoard> found;
    for (const ftdi_device_list* entry = list; entry; entry = entry->next)
        found.push_back(examine(ftdi.get(), entry->dev, inUse, usb));
    // The list holds the references to the devices, so it is freed only after the last examine;
    // FoundBoard keeps plain values and no device pointer.
    ftdi_list_free(&list);
    std::vector<SeenBoard> seen;
    for (const FoundBoard& board : found) {
        seen.push_back(board.seen);
        seen.back().device = deviceOf(board, found);
    }
    return seen;
}

std::string surveyLines(const std::vector<SeenBoard>& boards)
{
    std::string lines;
    for (const SeenBoard& board : boards)
        lines += "ftdi\t" + board.device + "\t" + board.model + "\t" + surveyState(board.inUse, board.refusal) + "\n";
    return lines;
}

} // namespace inpout::ftdi
