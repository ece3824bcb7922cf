#pragma once
// The device side of the USB/IP protocol as the kernel's vhci_hcd speaks it over one stream: requests
// (CMD_SUBMIT with OUT data, CMD_UNLINK) in, answers (RET_SUBMIT with IN data, RET_UNLINK) out.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace usbip {

struct Submit {
    uint32_t seqnum = 0;
    bool in = false;   // device to host
    uint8_t endpoint = 0;
    uint32_t length = 0; // the buffer's length: what an IN may answer, what an OUT carries
    std::array<uint8_t, 8> setup {};
    std::vector<uint8_t> data; // OUT data
};

struct Unlink {
    uint32_t seqnum = 0;
    uint32_t victim = 0; // the submit to cancel
};

struct Request {
    std::optional<Submit> submit;
    std::optional<Unlink> unlink;
};

// Reads one request; nullopt when the stream ends or breaks.
std::optional<Request> readRequest(int fd);
// status: 0 or a negative errno (-EPIPE stalls); for an IN, data is what the device answers.
bool answerSubmit(int fd, const Submit& submit, int status, const std::vector<uint8_t>& data, uint32_t outTaken);
bool answerUnlink(int fd, const Unlink& unlink, int status);

} // namespace usbip
