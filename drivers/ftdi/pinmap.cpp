#include "drivers/ftdi/pinmap.h"

#include <ftdi.h>

namespace inpout::ftdi {
namespace {

constexpr LineGroup kNone {};

// Each group: {interface, mode, byte, first register bit, count, first pin}.

// Interface A bit-bangs the data lines; a bit-bang interface has only 8 pins, so B runs MPSSE as GPIO:
// control on BDBUS4-7, status on BCBUS0-4.
constexpr ChipLayout kFt2232h {"FT2232H",
                               {Interface::A, Mode::BitBang, GpioByte::Low, 0, 8, 0},
                               {Interface::B, Mode::Mpsse, GpioByte::Low, 0, 4, 4},
                               {Interface::B, Mode::Mpsse, GpioByte::High, 3, 5, 0},
                               ""};

// No xCBUS pins: one bit-bang interface for each register.
constexpr ChipLayout kFt4232h {"FT4232H",
                               {Interface::A, Mode::BitBang, GpioByte::Low, 0, 8, 0},
                               {Interface::B, Mode::BitBang, GpioByte::Low, 0, 4, 0},
                               {Interface::C, Mode::BitBang, GpioByte::Low, 3, 5, 0},
                               ""};

// MPSSE gives 16 GPIO (ACBUS8/9 are not MPSSE pins): data on ADBUS, control on ACBUS0-3, SLCT..BUSY on ACBUS4-7.
constexpr ChipLayout kFt232h {"FT232H",
                              {Interface::A, Mode::Mpsse, GpioByte::Low, 0, 8, 0},
                              {Interface::A, Mode::Mpsse, GpioByte::High, 0, 4, 0},
                              {Interface::A, Mode::Mpsse, GpioByte::High, 4, 4, 4},
                              "no ERROR line (pin 15): it reads high"};

// 8 bit-bang pins, all data; CBUS bit-bang is a separate mode and cannot run beside it.
constexpr const char* kDataOnly = "no control lines (pins 1, 14, 16, 17: writes are kept but reach no pin) and no "
                                  "status lines (pins 10-13, 15: they read high)";
constexpr ChipLayout kFt232r {"FT232R", {Interface::A, Mode::BitBang, GpioByte::Low, 0, 8, 0}, kNone, kNone, kDataOnly};
constexpr ChipLayout kFt231x {"FT231X", {Interface::A, Mode::BitBang, GpioByte::Low, 0, 8, 0}, kNone, kNone, kDataOnly};

} // namespace

const ChipLayout* layoutFor(int chipType)
{
    switch (chipType) {
    case TYPE_2232H:
        return &kFt2232h;
    case TYPE_4232H:
        return &kFt4232h;
    case TYPE_232H:
        return &kFt232h;
    case TYPE_R:
        return &kFt232r;
    case TYPE_230X:
        return &kFt231x;
    default:
        return nullptr;
    }
}

} // namespace inpout::ftdi
