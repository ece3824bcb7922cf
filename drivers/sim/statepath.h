#pragma once
// Where the simulated port's state file lives.
#include "drivers/refusal.h"

#include <optional>
#include <string>

namespace inpout {

// KELVO_LPT_SIM_FILE when set; else $XDG_RUNTIME_DIR/kelvo-lpt/sim-port, else $HOME/.cache/kelvo-lpt/sim-port.
// The default folder is created private to the user (0700) and refused when others can reach into it.
std::optional<std::string> simStatePath(Refusal& refusal);

} // namespace inpout
