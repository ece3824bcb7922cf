/*
 * Turns libftdi's failures into a reason and a fix the user can act on. openRefusal picks the
 * message by libftdi's result code, and where that code leaves the cause open it looks at the
 * kernel's USB folders for the board's node and its permissions. boardRefusal does the same for a
 * board whose place on the bus is already known, so it needs no search. Nothing here opens a
 * device, and the folders come from UsbFiles.
 */
#include "drivers/ftdi/refusals.h"

#include "drivers/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace inpout::ftdi {
namespace {

const char* const kUdevFix = "install the package's udev rule (/usr/lib/udev/rules.d/60-kelvo-lpt-ftdi.rules gives "
                             "group plugdev the FTDI boards), join the group (sudo usermod -aG plugdev $USER), log "
                             "in again and plug the board in anew";
const char* const kReplugFix = "unplug the board, plug it in again and retry";
// The same five ids that openFirst tries in ftdiport.cpp; a change to one list belongs in the
// other too.
const char* const kBoardIds = "0403:6001, 0403:6010, 0403:6011, 0403:6014 or 0403:6015";

struct UsbNode {
    std::string path; // /dev/bus/usb/BBB/DDD
    std::string id;   // VID:PID
};

// Gives an empty string when the file is missing or empty, which callers rely on instead of
// checking for errors.
std::string firstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// An unreadable sysfs folder gives an empty list, so callers fall back to their general message.
std::vector<UsbNode> ftdiNodes(const UsbFiles& usb)
{
    std::vector<UsbNode> nodes;
    DIR* folder = opendir(usb.sysfs.c_str());
    if (!folder)
        return nodes;
    while (const dirent* entry = readdir(folder)) {
        const std::string device = usb.sysfs + "/" + entry->d_name;
        // The folder also lists USB interfaces, such as "1-1:1.0", which have no idVendor file;
        // their empty line fails the comparison and they are skipped.
        if (entry->d_name[0] == '.' || firstLine(device + "/idVendor") != "0403")
            continue;
        char node[32];
        // Node names are padded to three digits where sysfs has plain numbers: busnum 1 and devnum
        // 12 give "/001/012".
        std::snprintf(node, sizeof node, "/%03d/%03d", std::atoi(firstLine(device + "/busnum").c_str()),
                      std::atoi(firstLine(device + "/devnum").c_str()));
        nodes.push_back({usb.devices + node, "0403:" + firstLine(device + "/idProduct")});
    }
    closedir(folder);
    return nodes;
}

std::string deviceSetting(const std::string& description)
{
    return std::string(kDeviceVariable) + "=\"" + description + "\"";
}

std::string descriptionFix()
{
    return std::string("set ") + kDeviceVariable +
           " to d:BUS/DEV, i:VID:PID, i:VID:PID:INDEX or s:VID:PID:SERIAL of a board lsusb lists, or unset it for "
           "the first board";
}

// By the effective ids, as libusb's open of the node meets them.
bool denied(const std::string& node)
{
    // Only EACCES counts. A node that has vanished fails with another error and gets the replug
    // advice, not the udev one.
    return faccessat(AT_FDCWD, node.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

Refusal permissionDenied(const UsbNode& node)
{
    return {"permission denied on " + node.path + " (FTDI board " + node.id + ")", kUdevFix};
}

Refusal openFailed(const OpenFailure& failure)
{
    return {"cannot open the FTDI board (libftdi: " + failure.text + ")", kReplugFix};
}

// The result code does not say which node was refused, so the FTDI nodes are tried in turn and the
// first one denied is named. If none is, libftdi's own text is passed on.
Refusal cannotOpen(const OpenFailure& failure, const UsbFiles& usb)
{
    for (const UsbNode& node : ftdiNodes(usb))
        if (denied(node.path))
            return permissionDenied(node);
    return openFailed(failure);
}

Refusal busy(const UsbFiles& usb)
{
    const std::vector<UsbNode> nodes = ftdiNodes(usb);
    // With exactly one FTDI board its node can be named; with none or several, the shell pattern
    // lets fuser look at every node.
    const std::string node = nodes.size() == 1 ? nodes.front().path : usb.devices + "/*/*";
    return {"the FTDI board is busy: another program holds it",
            "end the program that uses the board (fuser -v " + node + " names it)"};
}

} // namespace

Refusal openRefusal(const OpenFailure& failure, const std::string& description, const UsbFiles& usb)
{
    switch (failure.code) {
    case kNotFound:
        // An empty description means that any board would have done, so the advice is to plug one
        // in; otherwise the setting itself may be wrong and is quoted back.
        if (description.empty())
            return {"no FTDI board found",
                    std::string("plug the board in; lsusb must list it with ID ") + kBoardIds};
        return {"no FTDI board matches " + deviceSetting(description), descriptionFix()};
    case kBadDescription:
        return {deviceSetting(description) + " is not a libftdi device description", descriptionFix()};
    case kCannotOpen:
        return cannotOpen(failure, usb);
    case kCannotClaim:
        return busy(usb);
    default:
        return {"cannot open the FTDI board (libftdi error " + std::to_string(failure.code) + ": " + failure.text +
                    ")",
                kReplugFix};
    }
}

Refusal boardRefusal(const OpenFailure& failure, const BoardNode& board, const UsbFiles& usb)
{
    char node[32];
    // Bus 1 and address 5 give "/001/005", the form ftdiNodes builds, so both paths word a denied
    // node alike.
    std::snprintf(node, sizeof node, "/%03d/%03d", board.bus, board.address);
    char id[16];
    std::snprintf(id, sizeof id, "%04x:%04x", board.vendor, board.product);
    const UsbNode named {usb.devices + node, id};
    return denied(named.path) ? permissionDenied(named) : openFailed(failure);
}

Refusal unsupportedChip(int chipType)
{
    return {"the FTDI board's chip (libftdi chip type " + std::to_string(chipType) + ") has no pin layout here",
            "use an FT2232H, FT4232H, FT232H, FT232R or FT231X board"};
}

Refusal setupFailure(Interface interface, const std::string& error)
{
    // Interfaces count from 1, so B, with value 2, gives 'A' + 2 - 1 = 'B'.
    const char name = char('A' + int(interface) - 1);
    return {std::string("cannot set up interface ") + name + " of the FTDI board (libftdi: " + error + ")",
            kReplugFix};
}

} // namespace inpout::ftdi
