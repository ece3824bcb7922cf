#pragma once
// The driver library's own settings: environment variables, read when it attaches.

#include <string_view>

namespace inpout {

// "sim" (or unset/empty) for the simulated port, "hw" for a real one, "ftdi" for a USB FTDI board.
inline constexpr const char* kPortVariable = "KELVO_LPT_PORT";
enum class PortKind { Simulated, Hardware, Ftdi, Unknown };
// The kind kPortVariable's value (null when unset) chooses.
constexpr PortKind portKindOf(const char* value)
{
    const std::string_view kind = value ? value : "";
    if (kind.empty() || kind == "sim")
        return PortKind::Simulated;
    if (kind == "hw")
        return PortKind::Hardware;
    return kind == "ftdi" ? PortKind::Ftdi : PortKind::Unknown;
}
// The real port to use: a libieee1284 port name ("parport0") or a 0-based index; the first one by default.
// For ftdi, the board: libftdi's description ("d:BUS/DEV", "i:VID:PID[:INDEX]", "s:VID:PID:SERIAL").
inline constexpr const char* kDeviceVariable = "KELVO_LPT_DEVICE";
// The simulated port's state file, in place of the default one.
inline constexpr const char* kSimFileVariable = "KELVO_LPT_SIM_FILE";

} // namespace inpout
