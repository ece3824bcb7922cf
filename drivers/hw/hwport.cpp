#include "drivers/hw/hwport.h"

#include "drivers/hw/refusals.h"
#include "port/registers.h"

#include <cerrno>
#include <cstdio>
#include <ieee1284.h>

namespace inpout {
namespace {

constexpr uint8_t kControlLines = 0x0F;
constexpr uint8_t kReverseData = 0x20; // control bit 5: the data lines become inputs

} // namespace

std::unique_ptr<HardwarePort> HardwarePort::open(const std::string& choice, Refusal& refusal, const KernelFiles& kernel)
{
    FoundPort found = findPort(choice, kernel, refusal);
    parport* port = found.port;
    if (!port)
        return nullptr;
    // Exclusive, so that a printer driver cannot write between our accesses; direct I/O cannot be exclusive.
    int capabilities = 0;
    int code = ieee1284_open(port, F1284_EXCL, &capabilities);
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
        const int error = errno;
        ieee1284_close(port);
        refusal = claimFailure(*port, code, error, kernel);
        return nullptr;
    }
    if ((capabilities & CAP1284_RAW) == 0) {
        ieee1284_release(port);
        ieee1284_close(port);
        refusal = noRegisterAccess(*port);
        return nullptr;
    }
    return std::unique_ptr<HardwarePort>(new HardwarePort(std::move(found.list), port));
}

HardwarePort::HardwarePort(PortList ports, parport* port)
    : ports_(std::move(ports)), port_(port)
{
}

HardwarePort::~HardwarePort()
{
    ieee1284_release(port_);
    ieee1284_close(port_);
}

void HardwarePort::out(uint16_t address, uint8_t value)
{
    if (address == DataPort) {
        ieee1284_write_data(port_, value);
    } else if (address == ControlPort) {
        // libieee1284 takes the four control lines as line levels, undoing the register's inversions itself,
        // and sets the data direction only through ieee1284_data_dir. Bits 4, 6 and 7 cannot be reached.
        if ((value ^ control_) & kReverseData)
            ieee1284_data_dir(port_, (value & kReverseData) ? 1 : 0);
        ieee1284_write_control(port_, static_cast<uint8_t>((value & kControlLines) ^ C1284_INVERTED));
        control_ = value;
    }
}

uint8_t HardwarePort::in(uint16_t address)
{
    if (address == DataPort) {
        const int data = ieee1284_read_data(port_);
        return data < 0 ? kFloatingBus : static_cast<uint8_t>(data);
    }
    if (address == StatusPort) {
        // libieee1284 reports BUSY as the line's level; the register reads it inverted.
        const int status = ieee1284_read_status(port_);
        return status < 0 ? kFloatingBus : static_cast<uint8_t>(status ^ S1284_INVERTED);
    }
    if (address == ControlPort)
        return control_;
    return kFloatingBus;
}

std::string HardwarePort::name() const
{
    return port_->name;
}

std::string HardwarePort::description() const
{
    char base[24];
    std::snprintf(base, sizeof base, "0x%lX", port_->base_addr);
    return std::string("kind=hw\nname=") + port_->name + "\nbase=" + base;
}

} // namespace inpout
