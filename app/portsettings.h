#pragma once
// The program's one settings file, kelvo-lpt.conf in the user's settings folder (~/.config/kelvo-lpt/): the
// port chosen in the port dialog, and nothing else. A file that cannot be read is ignored, said once on stderr.
#include <QString>

#include <optional>

struct PortChoice {
    QString kind;   // "sim", "hw" or "ftdi", as KELVO_LPT_PORT names them
    QString device; // as KELVO_LPT_DEVICE names it; empty for the simulated port
    bool operator==(const PortChoice&) const = default;
};

// The port remembered; none when nothing was chosen yet or the file cannot be read.
std::optional<PortChoice> rememberedPort();
// False, said on stderr, when the file cannot be written.
bool rememberPort(const PortChoice& choice);
QString settingsFilePath();

// KELVO_LPT_PORT in the environment chooses the port: the remembered one is not used.
bool environmentChoosesPort();
