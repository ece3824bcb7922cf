// The port driver library: Out32/Inp32 over the backend chosen by KELVO_LPT_PORT when the library attaches.
#include "drivers/inpout32.h"

#include "drivers/ftdi/ftdiport.h"
#include "drivers/hw/hwport.h"
#include "drivers/settings.h"
#include "drivers/sim/notices.h"
#include "drivers/sim/statepath.h"
#include "drivers/sim/simport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<inpout::PortBackend> backend;
int attachments = 0; // the loader may hand the same library to several owners
std::string lastRefusal;  // what LibraryRefusal answers
std::string description;  // what LibraryDescription answers

void report(const inpout::Refusal& refusal)
{
    std::fprintf(stderr, "inpout32: %s\ninpout32: fix: %s\n", refusal.reason.c_str(), refusal.fix.c_str());
}

std::unique_ptr<inpout::PortBackend> simulatedPort(inpout::Refusal& refusal)
{
    const auto path = inpout::simStatePath(refusal);
    if (!path)
        return nullptr;
    return inpout::SimPort::open(*path, refusal);
}

std::unique_ptr<inpout::PortBackend> chosenBackend(inpout::Refusal& refusal)
{
    const char* kind = std::getenv(inpout::kPortVariable);
    const std::string choice = kind ? kind : "";
    if (choice.empty() || choice == "sim")
        return simulatedPort(refusal);
    if (choice == "hw") {
        const char* device = std::getenv(inpout::kDeviceVariable);
        return inpout::HardwarePort::open(device ? device : "", refusal);
    }
    if (choice == "ftdi") {
        const char* device = std::getenv(inpout::kDeviceVariable);
        return inpout::ftdi::FtdiPort::open(device ? device : "", refusal);
    }
    refusal = {std::string(inpout::kPortVariable) + "=\"" + choice + "\" is not a port kind",
               std::string("set ") + inpout::kPortVariable +
                   " to sim (the simulated port, the default), hw (a real port) or ftdi (a USB FTDI board)"};
    return nullptr;
}

} // namespace

extern "C" {

int LibraryAttach(void)
{
    if (attachments > 0) {
        ++attachments;
        return 1;
    }
    inpout::Refusal refusal;
    backend = chosenBackend(refusal);
    if (!backend) {
        report(refusal);
        lastRefusal = refusal.reason + "\nfix: " + refusal.fix;
        return 0;
    }
    lastRefusal.clear();
    description = backend->description();
    attachments = 1;
    return 1;
}

void LibraryDetach(void)
{
    if (attachments > 0 && --attachments == 0) {
        backend.reset();
        description.clear();
    }
}

void Out32(short PortAddress, short Data)
{
    if (backend)
        backend->out(static_cast<uint16_t>(PortAddress), static_cast<uint8_t>(Data));
}

short Inp32(short PortAddress)
{
    return backend ? backend->in(static_cast<uint16_t>(PortAddress)) : inpout::kFloatingBus;
}

const char* LibraryRefusal(void)
{
    return lastRefusal.c_str();
}

const char* LibraryDescription(void)
{
    return description.c_str();
}

const char* LibraryNotices(void)
{
    static std::string handed;
    handed = inpout::takeNotices();
    return handed.c_str();
}

} // extern "C"
