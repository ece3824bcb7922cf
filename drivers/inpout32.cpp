// The port driver library: Out32/Inp32 over the backend chosen by KELVO_LPT_PORT when the library attaches, or
// by the program later.
#include "drivers/inpout32.h"

#include "drivers/ftdi/boardsurvey.h"
#include "drivers/ftdi/ftdiport.h"
#include "drivers/hw/hwport.h"
#include "drivers/hw/portsurvey.h"
#include "drivers/settings.h"
#include "drivers/notices.h"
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
std::string choiceKind;   // what the backend in use was chosen by: KELVO_LPT_PORT's and KELVO_LPT_DEVICE's values
std::string choiceDevice;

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

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// choice: KELVO_LPT_PORT's value, device: KELVO_LPT_DEVICE's.
std::unique_ptr<inpout::PortBackend> chosenBackend(const std::string& choice, const std::string& device,
                                                   inpout::Refusal& refusal)
{
    switch (inpout::portKindOf(choice.c_str())) {
    case inpout::PortKind::Simulated:
        return simulatedPort(refusal);
    case inpout::PortKind::Hardware:
        return inpout::HardwarePort::open(device, refusal);
    case inpout::PortKind::Ftdi:
        return inpout::ftdi::FtdiPort::open(device, refusal);
    case inpout::PortKind::Unknown:
        break;
    }
    refusal = {std::string(inpout::kPortVariable) + "=\"" + choice + "\" is not a port kind",
               std::string("set ") + inpout::kPortVariable +
                   " to sim (the simulated port, the default), hw (a real port) or ftdi (a USB FTDI board)"};
    return nullptr;
}

bool sameChoice(const char* port, const char* device)
{
    return choiceKind == (port ? port : "") && choiceDevice == (device ? device : "");
}

// The backend for the choice, or none with the refusal told and kept.
std::unique_ptr<inpout::PortBackend> attachedBackend(const std::string& kind, const std::string& device)
{
    inpout::Refusal refusal;
    auto chosen = chosenBackend(kind, device, refusal);
    if (!chosen) {
        report(refusal);
        lastRefusal = refusal.reason + "\nfix: " + refusal.fix;
        return nullptr;
    }
    lastRefusal.clear();
    choiceKind = kind;
    choiceDevice = device;
    return chosen;
}

} // namespace

extern "C" {

int LibraryAttach(void)
{
    if (attachments > 0) {
        ++attachments;
        return 1;
    }
    backend = attachedBackend(variable(inpout::kPortVariable), variable(inpout::kDeviceVariable));
    if (!backend)
        return 0;
    attachments = 1;
    return 1;
}

const char* LibraryPorts(void)
{
    static std::string seen;
    const auto* hardware = dynamic_cast<const inpout::HardwarePort*>(backend.get());
    seen = inpout::surveyLines(inpout::surveyPorts(hardware ? hardware->name() : std::string()));
    const auto* board = dynamic_cast<const inpout::ftdi::FtdiPort*>(backend.get());
    seen += inpout::ftdi::surveyLines(inpout::ftdi::surveyBoards(board ? board->boardAddress() : std::string()));
    return seen.c_str();
}

int LibraryReattach(const char* port, const char* device)
{
    if (attachments == 0) {
        lastRefusal = "the library is not attached\nfix: load it before choosing its port";
        return 0;
    }
    // The new port first, so that a refused one leaves the old in place. The same real port cannot be claimed
    // twice: the old one goes first then.
    if (sameChoice(port, device))
        backend.reset();
    auto chosen = attachedBackend(port ? port : "", device ? device : "");
    if (!chosen) {
        const std::string refused = lastRefusal;
        if (!backend)
            backend = attachedBackend(choiceKind, choiceDevice);
        lastRefusal = refused;
        return 0;
    }
    backend = std::move(chosen);
    return 1;
}

void LibraryDetach(void)
{
    if (attachments > 0 && --attachments == 0)
        backend.reset();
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
    // Asked of the backend in use, so it can never name a port the library let go.
    static std::string described;
    described = backend ? backend->description() : std::string();
    return described.c_str();
}

const char* LibraryNotices(void)
{
    static std::string handed;
    handed = inpout::takeNotices();
    return handed.c_str();
}

} // extern "C"
