#include "drivers/ftdi/interfacelink.h"

#include "platform/clockwait.h"

#include <ftdi.h>
#include <libusb.h>

namespace inpout::ftdi {
namespace {

// The chip answers at the latency timer's tick, so an MPSSE read waits 1 ms at most for a live board.
constexpr unsigned char kLatencyMs = 1;
// libusb's own waits, in place of libftdi's 5 s, and how long an MPSSE read may wait for its answer.
constexpr int kTransferTimeoutMs = 1000;
constexpr int64_t kAnswerDeadlineNs = 500 * 1000 * 1000;

} // namespace

std::unique_ptr<InterfaceLink> InterfaceLink::open(Interface interface, const std::string& description,
                                                   OpenFailure& failure)
{
    ftdi_context* context = ftdi_new();
    if (!context) {
        failure = {-1, "out of memory"};
        return nullptr;
    }
    std::unique_ptr<InterfaceLink> link(new InterfaceLink(context));
    // libftdi's default unbinds ftdi_sio for good; this one gives the interface back on close.
    context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    context->usb_read_timeout = kTransferTimeoutMs;
    context->usb_write_timeout = kTransferTimeoutMs;
    int code = ftdi_set_interface(context, static_cast<ftdi_interface>(interface));
    if (code == 0)
        code = ftdi_usb_open_string(context, description.c_str());
    if (code != 0) {
        failure = {code, link->error()};
        return nullptr;
    }
    return link;
}

InterfaceLink::InterfaceLink(ftdi_context* context) : ftdi_(context) {}

InterfaceLink::~InterfaceLink()
{
    // Releasing the interface, not just freeing the context, lets ftdi_sio bind to it again.
    if (ftdi_->usb_dev)
        ftdi_usb_close(ftdi_);
    ftdi_free(ftdi_);
}

int InterfaceLink::chipType() const
{
    return ftdi_->type;
}

std::string InterfaceLink::boardAddress() const
{
    libusb_device* device = libusb_get_device(ftdi_->usb_dev);
    return "d:" + std::to_string(libusb_get_bus_number(device)) + "/" +
           std::to_string(libusb_get_device_address(device));
}

bool InterfaceLink::setMode(Mode mode, uint8_t outputs)
{
    if (mode == Mode::BitBang)
        return ftdi_set_bitmode(ftdi_, outputs, BITMODE_BITBANG) == 0;
    // Stale answers in the chip's buffer would be taken for the next read's.
    return ftdi_set_bitmode(ftdi_, 0, BITMODE_MPSSE) == 0 && ftdi_set_latency_timer(ftdi_, kLatencyMs) == 0 &&
           ftdi_tcioflush(ftdi_) == 0;
}

bool InterfaceLink::write(const uint8_t* bytes, int size)
{
    return ftdi_write_data(ftdi_, bytes, size) == size;
}

std::optional<uint8_t> InterfaceLink::readPins(Mode mode, GpioByte byte)
{
    uint8_t pins = 0;
    if (mode == Mode::BitBang)
        return ftdi_read_pins(ftdi_, &pins) == 0 ? std::optional<uint8_t>(pins) : std::nullopt;
    const uint8_t get = byte == GpioByte::Low ? GET_BITS_LOW : GET_BITS_HIGH;
    const uint8_t ask[] = {get, SEND_IMMEDIATE};
    if (!write(ask, sizeof ask))
        return std::nullopt;
    // A packet may come with the modem status only; the answer follows in a later one.
    const int64_t deadline = platform::monotonicNowNs() + kAnswerDeadlineNs;
    while (platform::monotonicNowNs() < deadline) {
        const int got = ftdi_read_data(ftdi_, &pins, 1);
        if (got < 0)
            return std::nullopt;
        if (got == 1)
            return pins;
    }
    note_ = "the board did not answer a pin read";
    return std::nullopt;
}

std::string InterfaceLink::error() const
{
    if (!note_.empty())
        return note_;
    const char* text = ftdi_get_error_string(ftdi_);
    return text ? text : "";
}

} // namespace inpout::ftdi
