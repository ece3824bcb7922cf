/*
 * Drives a real parallel port through libieee1284 and presents it as three raw registers.
 * HardwarePort::open lists the ports, lets choosePort pick one, then opens it, claims it and
 * checks for register access; each step that fails undoes the earlier ones and leaves a reason and
 * a fix in the refusal. The finished object owns both the claim and the list its port lives in.
 * out() and in() then translate between register bytes and the library's line levels, sharing
 * control_ as the record of the last control byte.
 */
#include "drivers/hwport.h"

#include "drivers/settings.h"
#include "port/registers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <ieee1284.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace inpout {
namespace {

using PortList = std::unique_ptr<parport_list, void (*)(parport_list*)>;

// The register's low four bits, which are the control lines themselves; out() strips everything
// above them before writing.
constexpr uint8_t kControlLines = 0x0F;
constexpr uint8_t kReverseData = 0x20; // control bit 5: the data lines become inputs

const char* const kNoPortFix =
    "load the port drivers (sudo modprobe -a parport_pc ppdev) and check that the port is enabled in the BIOS/UEFI setup";
const char* const kGroupFix = "add yourself to group lp (sudo usermod -aG lp $USER), then log in again";
const char* const kBusyFix = "unload the printer driver (sudo modprobe -r lp) or stop the printing service";
const char* const kUsbFix = "a USB printer adapter offers no register access and cannot be used; use a built-in or PCI/PCIe port";

void freePorts(parport_list* list)
{
    // The library frees the entries it allocated, while the struct was made with new in open() and
    // needs its own delete.
    ieee1284_free_ports(list);
    delete list;
}

// When the kernel lists no port, libieee1284 offers guessed legacy addresses; only listed ports are real.
bool kernelListsPort(const KernelFiles& kernel, const char* name)
{
    struct stat st {};
    // The name must be a folder, so a plain file of that name does not count: parport0 needs the
    // folder /proc/sys/dev/parport/parport0 by default.
    return stat((kernel.parportProc + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hasUsbPrinter(const KernelFiles& kernel)
{
    DIR* usb = opendir((kernel.devices + "/usb").c_str());
    if (!usb)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(usb))
        found = found || std::strncmp(entry->d_name, "lp", 2) == 0;
    closedir(usb);
    return found;
}

std::string ppdevNode(const KernelFiles& kernel, const std::string& portName)
{
    // Cuts after the last non-digit, so "parport12" gives "12" and the node /dev/parport12. A name
    // without trailing digits gives an empty suffix.
    const size_t digits = portName.find_last_not_of("0123456789") + 1;
    return kernel.devices + "/parport" + portName.substr(digits);
}

std::string portNames(const std::vector<parport*>& ports)
{
    std::string names;
    for (const parport* port : ports)
        names += (names.empty() ? "" : ", ") + std::string(port->name);
    return names;
}

parport* choosePort(const parport_list& list, const std::string& choice, const KernelFiles& kernel, Refusal& refusal)
{
    std::vector<parport*> ports;
    // The filtered order matters: it decides both the default port and what a numeric choice
    // means, so a port the kernel does not list takes up no index.
    for (int i = 0; i < list.portc; ++i)
        if (kernelListsPort(kernel, list.portv[i]->name))
            ports.push_back(list.portv[i]);
    if (ports.empty()) {
        refusal = hasUsbPrinter(kernel)
                      ? Refusal {"only a USB printer adapter (/dev/usb/lp*) was found, not a parallel port", kUsbFix}
                      : Refusal {"no parallel port found", kNoPortFix};
        return nullptr;
    }
    if (choice.empty())
        return ports.front();
    // A number counts only if it uses up the whole text and is in range. With two ports "1" is the
    // second, while "2" and "1x" go on to the name comparison and are refused there unless a port
    // has that name.
    size_t index = 0;
    const auto [end, error] = std::from_chars(choice.data(), choice.data() + choice.size(), index);
    if (error == std::errc() && end == choice.data() + choice.size() && index < ports.size())
        return ports[index];
    for (parport* port : ports)
        if (choice == port->name)
            return port;
    refusal = {"no parallel port \"" + choice + "\" (found: " + portNames(ports) + ")",
               std::string("set ") + kDeviceVariable + " to one of them or to its 0-based index, or unset it for the first"};
    return nullptr;
}

Refusal openFailure(const parport& port, int code, const KernelFiles& kernel)
{
    const std::string node = ppdevNode(kernel, port.name);
    if (access(node.c_str(), F_OK) != 0)
        return {std::string("cannot open parallel port ") + port.name + ": " + node + " is missing",
                "load the user-space port driver (sudo modprobe ppdev)"};
    // Only EACCES is reported as a permission problem; another reason for the failed access ends
    // in the general message with the library's code.
    if (access(node.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
        return {"permission denied on " + node, kGroupFix};
    return {std::string("cannot open parallel port ") + port.name + " (libieee1284 error " + std::to_string(code) +
                "); another program may hold it",
            kBusyFix};
}

// The kernel lists each driver registered on a port (lp, ppdev0 for a program through ppdev, ...).
std::vector<std::string> portHolders(const KernelFiles& kernel, const std::string& portName)
{
    std::vector<std::string> holders;
    DIR* devices = opendir((kernel.parportProc + "/" + portName + "/devices").c_str());
    // Without a readable folder the holders stay unknown, and busyPort names both possible
    // culprits.
    if (!devices)
        return holders;
    while (const dirent* entry = readdir(devices))
        if (entry->d_name[0] != '.' && std::strcmp(entry->d_name, "active") != 0)
            holders.emplace_back(entry->d_name);
    closedir(devices);
    return holders;
}

Refusal busyPort(const KernelFiles& kernel, const std::string& name)
{
    const std::vector<std::string> holders = portHolders(kernel, name);
    const auto printerDriver = [](const std::string& holder) { return holder.rfind("lp", 0) == 0; };
    // The printer driver is looked for among all holders before another program is blamed, because
    // its fix is a different one.
    if (std::any_of(holders.begin(), holders.end(), printerDriver))
        return {"parallel port " + name + " is busy: the printer driver lp holds it", kBusyFix};
    if (!holders.empty())
        return {"parallel port " + name + " is busy: another program holds it",
                "end the program that uses the port (fuser -v " + ppdevNode(kernel, name) +
                    " names it) or stop the printing service"};
    return {"parallel port " + name + " is busy: the printer driver or another program holds it", kBusyFix};
}

Refusal claimFailure(const parport& port, int code, int error, const KernelFiles& kernel)
{
    const std::string name = port.name;
    // error is the errno value saved by open(), since the global one may have changed by now. Both
    // values here mean a held port, and busyPort then tries to find out who holds it.
    if (code == E1284_SYS && (error == ENXIO || error == EBUSY))
        return busyPort(kernel, name);
    if (code == E1284_SYS && (error == EACCES || error == EPERM))
        return {"permission denied on parallel port " + name, kGroupFix};
    return {"cannot claim parallel port " + name + " (libieee1284 error " + std::to_string(code) +
                (code == E1284_SYS ? std::string(": ") + std::strerror(error) : std::string()) + ")",
            kBusyFix};
}

} // namespace

std::unique_ptr<HardwarePort> HardwarePort::open(const std::string& choice, Refusal& refusal, const KernelFiles& kernel)
{
    // From here on each early return frees the list through freePorts. It starts zeroed, so there
    // is a valid empty list to free even when the listing fails.
    PortList ports(new parport_list {}, freePorts);
    if (ieee1284_find_ports(ports.get(), 0) != E1284_OK) {
        refusal = {"cannot list the parallel ports", kNoPortFix};
        return nullptr;
    }
    parport* port = choosePort(*ports, choice, kernel, refusal);
    if (!port)
        return nullptr;
    // Exclusive, so that a printer driver cannot write between our accesses; direct I/O cannot be exclusive.
    int capabilities = 0;
    int code = ieee1284_open(port, F1284_EXCL, &capabilities);
    // Only this answer leads to a second try without exclusivity; any other failure goes straight
    // to openFailure, so a port that refused for another reason is not quietly opened shared.
    if (code == E1284_NOTAVAIL)
        code = ieee1284_open(port, 0, &capabilities);
    if (code != E1284_OK) {
        refusal = openFailure(*port, code, kernel);
        return nullptr;
    }
    // Claim before judging the capabilities: when the port is held, libieee1284's ppdev open cannot probe it,
    // guesses capabilities without register access and still succeeds, so only the claim tells a busy port.
    errno = 0;
    code = ieee1284_claim(port);
    if (code != E1284_OK) {
        // Saved before ieee1284_close, which may change errno. The port's name can still be read
        // after closing, because ports owns the entry until open() returns.
        const int error = errno;
        ieee1284_close(port);
        refusal = claimFailure(*port, code, error, kernel);
        return nullptr;
    }
    // The port is already claimed here, so it must be released before it is closed, as the
    // destructor does.
    if ((capabilities & CAP1284_RAW) == 0) {
        ieee1284_release(port);
        ieee1284_close(port);
        refusal = {std::string("parallel port ") + port->name + " offers no register access (a USB printer adapter?)",
                   kUsbFix};
        return nullptr;
    }
    // Moving the unique_ptr leaves the list itself where it is, so port stays valid inside the new
    // object.
    return std::unique_ptr<HardwarePort>(new HardwarePort(std::move(ports), port));
}

HardwarePort::HardwarePort(std::unique_ptr<parport_list, void (*)(parport_list*)> ports, parport* port)
    : ports_(std::move(ports)), port_(port)
{
}

HardwarePort::~HardwarePort()
{
    // Release comes before close, as the handle must still be open for it. The destructor body
    // runs before the members are destroyed, so ports_ still keeps port_ alive for both calls.
    ieee1284_release(port_);
    ieee1284_close(port_);
}

void HardwarePort::out(uint16_t address, uint8_t value)
{
    // Writes to an address other than data or control, the status register included, are dropped
    // silently.
    if (address == DataPort) {
        ieee1284_write_data(port_, value);
    } else if (address == ControlPort) {
        // libieee1284 takes the four control lines as line levels, undoing the register's inversions itself,
        // and sets the data direction only through ieee1284_data_dir. Bits 4, 6 and 7 cannot be reached.
        if ((value ^ control_) & kReverseData)
            ieee1284_data_dir(port_, (value & kReverseData) ? 1 : 0);
        // With C1284_INVERTED covering bits 0, 1 and 3 (0x0B), the register byte 0x2C is masked to
        // 0x0C and sent as 0x07. Its bit 5 never gets here; it has gone to ieee1284_data_dir above
        // if it changed.
        ieee1284_write_control(port_, static_cast<uint8_t>((value & kControlLines) ^ C1284_INVERTED));
        // The whole byte is kept, not just the four lines: the next write compares bit 5 with it,
        // and in() returns it.
        control_ = value;
    }
}

uint8_t HardwarePort::in(uint16_t address)
{
    if (address == DataPort) {
        // The library returns an int so that a negative value can signal failure; casting before
        // the test would turn an error into plausible data.
        const int data = ieee1284_read_data(port_);
        return data < 0 ? kFloatingBus : static_cast<uint8_t>(data);
    }
    if (address == StatusPort) {
        // libieee1284 reports BUSY as the line's level; the register reads it inverted.
        const int status = ieee1284_read_status(port_);
        // Only bit 7 is flipped: a level byte of 0xDF, with BUSY high, reads as 0x5F in the
        // register.
        return status < 0 ? kFloatingBus : static_cast<uint8_t>(status ^ S1284_INVERTED);
    }
    // Answered from the byte out() stored, without asking the port, so a change made to the lines
    // from elsewhere does not show.
    if (address == ControlPort)
        return control_;
    // An address outside the three registers reads like a failed access.
    return kFloatingBus;
}

} // namespace inpout
