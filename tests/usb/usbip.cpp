/*
 * Turns the byte stream of one vhci connection into requests, and answers back into bytes.
 * Messages open with a 48-byte header of big-endian 32-bit words, reached by index through word
 * and putWord. readRequest also consumes the data that follows an OUT header, so the next call
 * starts at the next header. Nothing is kept between calls: an answer finds its request by the
 * sequence number copied from it. After a failure the position in the stream is unknown, so the
 * connection cannot be used further.
 */
#include "tests/usb/usbip.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace usbip {
namespace {

constexpr uint32_t kCmdSubmit = 1;
constexpr uint32_t kCmdUnlink = 2;
constexpr uint32_t kRetSubmit = 3;
constexpr uint32_t kRetUnlink = 4;
constexpr size_t kHeaderSize = 48;

// A stream may deliver a message in pieces: 20 bytes of a 48-byte header leave size at 28 and the
// loop reads on. An end of stream before the last byte fails like an error, while size 0 succeeds
// without reading.
bool readAll(int fd, void* buffer, size_t size)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

bool writeAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= size_t(put);
    }
    return true;
}

uint32_t word(const uint8_t* header, size_t index)
{
    uint32_t value;
    std::memcpy(&value, header + 4 * index, 4);
    return ntohl(value);
}

void putWord(uint8_t* header, size_t index, uint32_t value)
{
    value = htonl(value);
    std::memcpy(header + 4 * index, &value, 4);
}

// The basic header of an answer: command, seqnum; devid, direction and endpoint stay 0 as vhci ignores them.
std::array<uint8_t, kHeaderSize> answerHeader(uint32_t command, uint32_t seqnum)
{
    std::array<uint8_t, kHeaderSize> header {};
    putWord(header.data(), 0, command);
    putWord(header.data(), 1, seqnum);
    return header;
}

} // namespace

std::optional<Request> readRequest(int fd)
{
    uint8_t header[kHeaderSize];
    if (!readAll(fd, header, sizeof header))
        return std::nullopt;
    Request request;
    const uint32_t command = word(header, 0);
    if (command == kCmdUnlink) {
        request.unlink = Unlink {word(header, 1), word(header, 5)};
        return request;
    }
    if (command != kCmdSubmit)
        return std::nullopt;
    Submit submit;
    submit.seqnum = word(header, 1);
    submit.in = word(header, 3) == 1;
    submit.endpoint = uint8_t(word(header, 4));
    submit.length = word(header, 6);
    // The setup packet is copied as raw bytes 40 to 47, not through word, because USB defines its
    // own byte order for the fields inside.
    std::memcpy(submit.setup.data(), header + 40, 8);
    if (word(header, 8) != 0 && word(header, 8) != 0xFFFFFFFF)
        return std::nullopt; // isochronous: no FTDI endpoint is
    if (!submit.in) {
        submit.data.resize(submit.length);
        if (!readAll(fd, submit.data.data(), submit.data.size()))
            return std::nullopt;
    }
    request.submit = std::move(submit);
    return request;
}

bool answerSubmit(int fd, const Submit& submit, int status, const std::vector<uint8_t>& data, uint32_t outTaken)
{
    auto header = answerHeader(kRetSubmit, submit.seqnum);
    // A negative errno travels as its two's complement: -32 goes out as 0xFFFFFFE0.
    putWord(header.data(), 5, uint32_t(status));
    putWord(header.data(), 6, submit.in ? uint32_t(data.size()) : outTaken);
    if (!writeAll(fd, header.data(), header.size()))
        return false;
    // Data follows the header for an IN transfer only; an OUT answer carries just the count in
    // word 6.
    return !submit.in || data.empty() || writeAll(fd, data.data(), data.size());
}

bool answerUnlink(int fd, const Unlink& unlink, int status)
{
    auto header = answerHeader(kRetUnlink, unlink.seqnum);
    putWord(header.data(), 5, uint32_t(status));
    return writeAll(fd, header.data(), header.size());
}

} // namespace usbip
