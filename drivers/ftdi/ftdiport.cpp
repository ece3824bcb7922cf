/*
 * Drives an FTDI board as a parallel port by turning register accesses into pin levels and back.
 * FtdiPort::open takes interface A first, learns the chip and its layout from it, opens the other
 * interfaces the layout uses and has setUp set modes and starting levels. After that, out stores
 * the register and sends the pin byte built from the stored registers, while in reads the pins or
 * returns a stored value. The first failed transfer sets lost_, after which accesses are answered
 * from memory alone.
 */
#include "drivers/ftdi/ftdiport.h"

#include "drivers/notices.h"
#include "port/registers.h"

#include <ftdi.h>

namespace inpout::ftdi {
namespace {

// FTDI's product ids of the chips with a layout, tried in turn for the first board found.
constexpr std::array<const char*, 5> kFirstBoards {"i:0x0403:0x6010", "i:0x0403:0x6011", "i:0x0403:0x6014",
                                                   "i:0x0403:0x6001", "i:0x0403:0x6015"};

// Goes on to the next id only when the last was not found. A board that is there but cannot be
// opened ends the search, so its own failure is reported rather than a later "not found".
std::unique_ptr<InterfaceLink> openFirst(const std::string& description, OpenFailure& failure)
{
    if (!description.empty())
        return InterfaceLink::open(Interface::A, description, failure);
    for (const char* board : kFirstBoards) {
        auto link = InterfaceLink::open(Interface::A, board, failure);
        if (link || failure.code != kNotFound)
            return link;
    }
    return nullptr;
}

// Tells the status group by its address, so group must refer to a member of layout itself; a copy
// of the status group would count as an output.
bool isOutput(const LineGroup& group, const ChipLayout& layout)
{
    return &group != &layout.status && group.count > 0;
}

bool sameByte(const LineGroup& a, const LineGroup& b)
{
    return a.count > 0 && a.interface == b.interface && a.byte == b.byte;
}

} // namespace

std::unique_ptr<FtdiPort> FtdiPort::open(const std::string& description, Refusal& refusal, const UsbFiles& usb)
{
    OpenFailure failure;
    Links links;
    links[0] = openFirst(description, failure);
    if (!links[0]) {
        refusal = openRefusal(failure, description, usb);
        return nullptr;
    }
    const ChipLayout* layout = layoutFor(links[0]->chipType());
    if (!layout) {
        refusal = unsupportedChip(links[0]->chipType());
        return nullptr;
    }
    // The remaining interfaces are opened by bus address, because the description given may match
    // several boards and the lines must not be spread over two of them.
    const std::string board = links[0]->boardAddress();
    // Data is not in this list because each layout puts it on interface A, which is already open.
    for (const LineGroup* group : {&layout->control, &layout->status}) {
        auto& slot = links[size_t(group->interface) - 1];
        // A filled slot means that an earlier group opened the interface: on the FT2232H control
        // and status share B, and on the FT232H all three groups sit on A.
        if (group->count == 0 || slot)
            continue;
        slot = InterfaceLink::open(group->interface, board, failure);
        if (!slot) {
            refusal = openRefusal(failure, description, usb);
            return nullptr;
        }
    }
    std::unique_ptr<FtdiPort> port(new FtdiPort(*layout, std::move(links), description));
    if (!port->setUp(refusal))
        return nullptr;
    // Also a notice, so that the window's port panel says which lines the board lacks.
    if (*layout->missing)
        tell("inpout32", std::string(layout->chip) + " board: " + layout->missing);
    return port;
}

FtdiPort::FtdiPort(const ChipLayout& layout, Links links, std::string description)
    : layout_(layout), links_(std::move(links)), description_(std::move(description))
{
}

std::string FtdiPort::description() const
{
    return "kind=ftdi\ndevice=" + description_ + "\nchip=" + layout_.chip;
}

// Works in two passes: every open interface gets its mode first, then the starting levels are
// sent. On failure open drops the port, and the links' destructors close the interfaces.
bool FtdiPort::setUp(Refusal& refusal)
{
    const std::array<const LineGroup*, 3> groups {&layout_.data, &layout_.control, &layout_.status};
    for (size_t i = 0; i < links_.size(); ++i) {
        if (!links_[i])
            continue;
        const Interface interface = Interface(i + 1);
        Mode mode = Mode::BitBang;
        uint8_t outputs = 0;
        for (const LineGroup* group : groups) {
            if (group->count == 0 || group->interface != interface)
                continue;
            // Groups on one interface must share a mode, since the last one seen here decides. The
            // output mask matters only in bit-bang mode; in MPSSE the direction goes along with
            // each command in send.
            mode = group->mode;
            outputs |= isOutput(*group, layout_) ? group->pinMask() : 0;
        }
        if (!links_[i]->setMode(mode, outputs)) {
            refusal = setupFailure(interface, links_[i]->error());
            return false;
        }
    }
    // Every line starts from a zero register; MPSSE input bytes are set too, for their direction.
    for (const LineGroup* group : groups) {
        // A bit-bang status group needs no write, as setMode has already made its pins inputs.
        if (group->count == 0 || (!isOutput(*group, layout_) && group->mode != Mode::Mpsse))
            continue;
        if (!send(*group)) {
            refusal = setupFailure(group->interface, link(group->interface).error());
            return false;
        }
    }
    return true;
}

void FtdiPort::sendOrLose(const LineGroup& group)
{
    if (!lost_ && !send(group))
        lose(link(group.interface));
}

// Rebuilds the whole byte from data_ and control_, so lines sharing it keep their levels. With
// control_ 0 on the FT2232H, the inversion gives 0x0B, shifted to pins 4-7 as 0xB0, with output
// mask 0xF0.
bool FtdiPort::send(const LineGroup& group)
{
    uint8_t levels = 0;
    uint8_t outputs = 0;
    if (sameByte(layout_.data, group)) {
        levels |= layout_.data.toPins(data_);
        outputs |= layout_.data.pinMask();
    }
    if (sameByte(layout_.control, group)) {
        levels |= controlPins(control_, layout_.control);
        outputs |= layout_.control.pinMask();
    }
    InterfaceLink& target = link(group.interface);
    if (group.mode == Mode::BitBang)
        return target.write(&levels, 1);
    const uint8_t command = group.byte == GpioByte::Low ? SET_BITS_LOW : SET_BITS_HIGH;
    const uint8_t bytes[] = {command, levels, outputs};
    return target.write(bytes, sizeof bytes);
}

std::optional<uint8_t> FtdiPort::readPins(const LineGroup& group)
{
    if (lost_)
        return std::nullopt;
    InterfaceLink& source = link(group.interface);
    const std::optional<uint8_t> pins = source.readPins(group.mode, group.byte);
    if (!pins)
        lose(source);
    return pins;
}

// sendOrLose and readPins both test lost_ before they touch the link, which keeps this notice to
// one per port.
void FtdiPort::lose(const InterfaceLink& link)
{
    lost_ = true;
    // Also a notice, so that the window's port panel can say the board is gone.
    tell("inpout32", "the FTDI board is gone (libftdi: " + link.error() +
                         "); the run goes on without it, status reads return idle lines");
}

void FtdiPort::out(uint16_t address, uint8_t value)
{
    if (address == DataPort) {
        data_ = value;
        sendOrLose(layout_.data);
    } else if (address == ControlPort) {
        control_ = value;
        // An empty control group carries the default interface A and low byte, so sending it would
        // only repeat the data byte.
        if (layout_.control.count > 0)
            sendOrLose(layout_.control);
    }
}

uint8_t FtdiPort::in(uint16_t address)
{
    if (address == DataPort) {
        // Reads the pins rather than data_, so a level forced from outside shows; the last written
        // value stands in once the board is lost.
        const std::optional<uint8_t> pins = readPins(layout_.data);
        return pins ? layout_.data.toRegister(*pins) : data_;
    }
    if (address == StatusPort) {
        if (layout_.status.count == 0)
            return kIdleStatus;
        const std::optional<uint8_t> pins = readPins(layout_.status);
        // With all five status pins high on the FT2232H, 0x1F becomes levels 0xF8 and, with BUSY
        // inverted, register 0x78, the same as kIdleStatus.
        return pins ? statusRegister(*pins, layout_.status) : kIdleStatus;
    }
    if (address == ControlPort)
        return control_;
    return kFloatingBus;
}

} // namespace inpout::ftdi
