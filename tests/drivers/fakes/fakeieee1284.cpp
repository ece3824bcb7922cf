// The fake's libieee1284 entries, with the real library's rules: a port is opened once, registers are reached
// only while it is claimed, control lines are taken as line levels and the status comes back with BUSY as the
// line's level.
#include "fakeieee1284.h"

#include <cerrno>
#include <cstdio>

namespace fake1284 {

// Serves the libieee1284 calls from one Library whose ports and results a test sets beforehand.
// ieee1284_find_ports hands out parport entries that carry an index in priv, and portOf turns it
// back into the Port. A caller then goes through open, claim, register access, release and close.
// The calls on a port are logged before their state is checked, so a refused call shows in the log
// as well.
Library& library()
{
    static Library instance;
    return instance;
}

void reset()
{
    library() = Library {};
}

} // namespace fake1284

namespace {

using fake1284::library;

fake1284::Port& portOf(const parport* port)
{
    return library().ports.at(reinterpret_cast<size_t>(port->priv));
}

void log(const char* call, const parport* port, const std::string& detail = {})
{
    library().calls.push_back(std::string(call) + " " + port->name + (detail.empty() ? "" : " " + detail));
}

std::string hex(unsigned value)
{
    char text[8];
    // The callers pass single bytes, which give four characters such as 0x0b and fit the buffer.
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

} // namespace

extern "C" {

int ieee1284_find_ports(parport_list* list, int)
{
    auto& fake = library();
    // A failing search leaves the list untouched and uncounted, so there is nothing to free.
    if (fake.findPorts != E1284_OK)
        return fake.findPorts;
    list->portc = static_cast<int>(fake.ports.size());
    list->portv = new parport*[fake.ports.size()];
    // The name points into the Port's own string, so ports must not change while a list is alive.
    // The index travels in priv as a pointer value and is never dereferenced.
    for (size_t i = 0; i < fake.ports.size(); ++i)
        list->portv[i] = new parport {fake.ports[i].name.c_str(), fake.ports[i].base, 0, reinterpret_cast<void*>(i), nullptr};
    ++fake.listsAlive;
    return E1284_OK;
}

void ieee1284_free_ports(parport_list* list)
{
    if (!list->portv)
        return; // never filled
    for (int i = 0; i < list->portc; ++i)
        delete list->portv[i];
    delete[] list->portv;
    list->portc = 0;
    // A null portv makes a second free return early, so listsAlive drops once for each list.
    list->portv = nullptr;
    --library().listsAlive;
}

int ieee1284_open(parport* port, int flags, int* capabilities)
{
    auto& fake = portOf(port);
    log("open", port, (flags & F1284_EXCL) ? "excl" : "shared");
    if (fake.opened)
        return E1284_INVALIDPORT;
    // Exclusive and shared opens have results of their own, so a test can refuse the first and let
    // a shared retry through.
    const int result = (flags & F1284_EXCL) ? fake.exclusiveOpen : fake.sharedOpen;
    if (result != E1284_OK)
        return result;
    fake.opened = true;
    if (capabilities)
        *capabilities = fake.capabilities;
    return E1284_OK;
}

int ieee1284_close(parport* port)
{
    auto& fake = portOf(port);
    log("close", port);
    if (!fake.opened)
        return E1284_INVALIDPORT;
    fake.opened = false;
    // Closing drops a claim that was not released, so the next open starts unclaimed.
    fake.claimed = false;
    return E1284_OK;
}

int ieee1284_claim(parport* port)
{
    auto& fake = portOf(port);
    log("claim", port);
    if (!fake.opened || fake.claimed)
        return E1284_INVALIDPORT;
    if (fake.claim != E1284_OK) {
        // errno is set only on this injected failure; a claim on a closed or already claimed port
        // leaves it alone.
        errno = fake.claimErrno;
        return fake.claim;
    }
    fake.claimed = true;
    return E1284_OK;
}

void ieee1284_release(parport* port)
{
    log("release", port);
    portOf(port).claimed = false;
}

void ieee1284_write_data(parport* port, unsigned char value)
{
    log("write_data", port, hex(value));
    // The call returns nothing, so a write without a claim is seen only in the log, while the
    // register keeps its value.
    if (portOf(port).claimed)
        portOf(port).data = value;
}

int ieee1284_read_data(parport* port)
{
    const auto& fake = portOf(port);
    log("read_data", port);
    if (!fake.claimed)
        return E1284_INVALIDPORT;
    // In reverse the read sees the outside's levels, not the latch, which keeps what was last
    // written.
    return fake.reverse ? fake.dataPins : fake.data;
}

int ieee1284_data_dir(parport* port, int reverse)
{
    log("data_dir", port, std::to_string(reverse));
    if (!portOf(port).claimed)
        return E1284_INVALIDPORT;
    portOf(port).reverse = reverse != 0;
    return E1284_OK;
}

void ieee1284_write_control(parport* port, unsigned char lines)
{
    log("write_control", port, hex(lines));
    // Line levels become raw register bits by flipping the inverted lines: levels 0x0B are stored
    // as 0x00 and levels 0x04 as 0x0F. Bits 4 to 7 are dropped.
    if (portOf(port).claimed)
        portOf(port).control = static_cast<uint8_t>((lines & 0x0F) ^ C1284_INVERTED);
}

int ieee1284_read_status(parport* port)
{
    const auto& fake = portOf(port);
    log("read_status", port);
    if (!fake.claimed)
        return E1284_INVALIDPORT;
    // Only BUSY is flipped: the raw default 0x78 comes back as 0xF8.
    return fake.status ^ S1284_INVERTED;
}

} // extern "C"
