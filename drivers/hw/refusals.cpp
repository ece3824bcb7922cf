/*
 * Turns each failure to list, choose, open or claim a port into a Refusal with a reason and a fix.
 * An error code alone rarely tells the user what to do, so several functions also look at the file
 * system: the ppdev node, the usb folder and the kernel's list of drivers on a port. They keep no
 * state, so an answer describes the system at the time of the call, slightly after the failure
 * itself.
 */
#include "drivers/hw/refusals.h"

#include "drivers/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <ieee1284.h>
#include <unistd.h>

namespace inpout {
namespace {

const char* const kNoPortFix =
    "load the port drivers (sudo modprobe -a parport_pc ppdev) and check that the port is enabled in the BIOS/UEFI setup";
const char* const kGroupFix = "add yourself to group lp (sudo usermod -aG lp $USER), then log in again";
const char* const kBusyFix = "unload the printer driver (sudo modprobe -r lp) or stop the printing service";
const char* const kUsbFix = "a USB printer adapter offers no register access and cannot be used; use a built-in or PCI/PCIe port";

// The ppdev node of a port: parport0 -> /dev/parport0.
std::string ppdevNode(const KernelFiles& kernel, const std::string& portName)
{
    // Keeps the trailing digits: in "parport0" the last non-digit is at 6, so the cut is at 7 and
    // leaves "0". For a name of digits only, npos + 1 wraps to 0 and the whole name is kept.
    const size_t digits = portName.find_last_not_of("0123456789") + 1;
    return kernel.devices + "/parport" + portName.substr(digits);
}

bool hasUsbPrinter(const KernelFiles& kernel)
{
    // A folder that cannot be opened counts as no USB printer, so noPortFound then gives the
    // driver advice.
    DIR* usb = opendir((kernel.devices + "/usb").c_str());
    if (!usb)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(usb))
        found = found || std::strncmp(entry->d_name, "lp", 2) == 0;
    closedir(usb);
    return found;
}

// The kernel lists each driver registered on a port (lp, ppdev0 for a program through ppdev, ...).
std::vector<std::string> portHolders(const KernelFiles& kernel, const std::string& portName)
{
    std::vector<std::string> holders;
    // An unreadable folder gives an empty list, which busyPort takes as "holder unknown", not as
    // "port free".
    DIR* devices = opendir((kernel.parportProc + "/" + portName + "/devices").c_str());
    if (!devices)
        return holders;
    // Dot entries and "active" are not holders; counting them would make busyPort blame another
    // program when no driver is listed.
    while (const dirent* entry = readdir(devices))
        if (entry->d_name[0] != '.' && std::strcmp(entry->d_name, "active") != 0)
            holders.emplace_back(entry->d_name);
    closedir(devices);
    return holders;
}

Refusal busyPort(const KernelFiles& kernel, const std::string& name)
{
    const std::vector<std::string> holders = portHolders(kernel, name);
    // rfind with position 0 is a prefix test. This is checked before the general case, so with
    // both lp and ppdev0 listed the advice is to unload lp.
    const auto printerDriver = [](const std::string& holder) { return holder.rfind("lp", 0) == 0; };
    if (std::any_of(holders.begin(), holders.end(), printerDriver))
        return {"parallel port " + name + " is busy: the printer driver lp holds it", kBusyFix};
    if (!holders.empty())
        return {"parallel port " + name + " is busy: another program holds it",
                "end the program that uses the port (fuser -v " + ppdevNode(kernel, name) +
                    " names it) or stop the printing service"};
    return {"parallel port " + name + " is busy: the printer driver or another program holds it", kBusyFix};
}

} // namespace

Refusal cannotListPorts()
{
    return {"cannot list the parallel ports", kNoPortFix};
}

Refusal noPortFound(const KernelFiles& kernel)
{
    return hasUsbPrinter(kernel)
               ? Refusal {"only a USB printer adapter (/dev/usb/lp*) was found, not a parallel port", kUsbFix}
               : Refusal {"no parallel port found", kNoPortFix};
}

Refusal noSuchPort(const std::string& choice, const std::vector<std::string>& found)
{
    std::string names;
    for (const std::string& name : found)
        names += (names.empty() ? "" : ", ") + name;
    return {"no parallel port \"" + choice + "\" (found: " + names + ")",
            std::string("set ") + kDeviceVariable + " to one of them or to its 0-based index, or unset it for the first"};
}

Refusal openFailure(const parport& port, int code, const KernelFiles& kernel)
{
    const std::string node = ppdevNode(kernel, port.name);
    // A missing node is ruled out first, because the permission test below fails for it as well
    // and could not tell the two apart.
    if (access(node.c_str(), F_OK) != 0)
        return {std::string("cannot open parallel port ") + port.name + ": " + node + " is missing",
                "load the user-space port driver (sudo modprobe ppdev)"};
    // errno is read only once this access call has failed, so it belongs to that call.
    if (access(node.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
        return {"permission denied on " + node, kGroupFix};
    return {std::string("cannot open parallel port ") + port.name + " (libieee1284 error " + std::to_string(code) +
                "); another program may hold it",
            kBusyFix};
}

Refusal claimFailure(const parport& port, int code, int error, const KernelFiles& kernel)
{
    const std::string name = port.name;
    if (code == E1284_SYS && (error == ENXIO || error == EBUSY))
        return busyPort(kernel, name);
    if (code == E1284_SYS && (error == EACCES || error == EPERM))
        return {"permission denied on parallel port " + name, kGroupFix};
    // The errno text is added for E1284_SYS alone, the code that says a system call failed; with
    // other codes errno need not relate to the failure.
    return {"cannot claim parallel port " + name + " (libieee1284 error " + std::to_string(code) +
                (code == E1284_SYS ? std::string(": ") + std::strerror(error) : std::string()) + ")",
            kBusyFix};
}

Refusal noRegisterAccess(const parport& port)
{
    return {std::string("parallel port ") + port.name + " offers no register access (a USB printer adapter?)", kUsbFix};
}

} // namespace inpout
