#pragma once
// An FTDI USB board in bit-bang or MPSSE mode as the port. 0x378..0x37A carry register bytes as a real port's
// do; the pin layout and the inversions of a DB-25 connector come from pinmap.h.
#include "drivers/backend.h"
#include "drivers/ftdi/interfacelink.h"
#include "drivers/ftdi/refusals.h"

#include <array>
#include <memory>
#include <string>

namespace inpout::ftdi {

class FtdiPort final : public PortBackend {
public:
    // description: libftdi's device description; empty for the first FTDI board found.
    // Holds every interface the layout uses; null with the reason and fix when the board cannot be had.
    static std::unique_ptr<FtdiPort> open(const std::string& description, Refusal& refusal, const UsbFiles& usb = {});

    void out(uint16_t address, uint8_t value) override;
    uint8_t in(uint16_t address) override;
    // "kind=ftdi", "device=DESCRIPTION" as chosen (empty for the first board found) and "chip=FT2232H".
    std::string description() const override;
    // "d:BUS/DEV" of the board held, as the board survey names where a board sits.
    std::string boardAddress() const { return links_[0]->boardAddress(); }

private:
    using Links = std::array<std::unique_ptr<InterfaceLink>, 4>; // by interface A..D

    FtdiPort(const ChipLayout& layout, Links links, std::string description);
    bool setUp(Refusal& refusal);
    // Sends the levels of the group's output byte (which may hold other lines too) in one bulk transfer.
    bool send(const LineGroup& group);
    void sendOrLose(const LineGroup& group);
    std::optional<uint8_t> readPins(const LineGroup& group);
    InterfaceLink& link(Interface interface) const { return *links_[size_t(interface) - 1]; }
    // The board is gone: said once, and no access reaches it any more.
    void lose(const InterfaceLink& link);

    const ChipLayout& layout_;
    Links links_;
    std::string description_;
    uint8_t data_ = 0;
    uint8_t control_ = 0; // kept whole, read back as a real port's register
    bool lost_ = false;
};

} // namespace inpout::ftdi
