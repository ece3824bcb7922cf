#pragma once
// One interface of an FTDI board through a libftdi context of its own: opened, set to its mode, written in
// single bulk transfers and read pin by pin. Closing it gives the interface back to the serial driver.
#include "drivers/ftdi/pinmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ftdi_context;

namespace inpout::ftdi {

// libftdi's open results that tell the refusals apart.
inline constexpr int kNotFound = -3;
inline constexpr int kCannotOpen = -4;
inline constexpr int kCannotClaim = -5;
inline constexpr int kBadDescription = -11;

struct OpenFailure {
    int code = 0;     // libftdi's result of the open
    std::string text; // and its error text
};

class InterfaceLink {
public:
    // description: libftdi's device description ("d:BUS/DEV", "i:VID:PID", ...).
    static std::unique_ptr<InterfaceLink> open(Interface interface, const std::string& description,
                                               OpenFailure& failure);
    ~InterfaceLink();
    InterfaceLink(const InterfaceLink&) = delete;
    InterfaceLink& operator=(const InterfaceLink&) = delete;

    int chipType() const;
    // "d:BUS/DEV" of the board, so that its other interfaces are opened on the same board.
    std::string boardAddress() const;

    // Async bit-bang with outputs as the output pins, or MPSSE; false on failure (see error()).
    bool setMode(Mode mode, uint8_t outputs);
    bool write(const uint8_t* bytes, int size); // one bulk transfer
    // The levels of the interface's pins: a control transfer in bit-bang mode, a command and its answer in MPSSE.
    std::optional<uint8_t> readPins(Mode mode, GpioByte byte);
    std::string error() const;

private:
    explicit InterfaceLink(ftdi_context* context);

    ftdi_context* ftdi_;
    std::string note_; // a failure of ours rather than libftdi's
};

} // namespace inpout::ftdi
