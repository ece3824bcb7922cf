#pragma once
// Why a real port cannot be had, and what the user can do: every text the hardware backend refuses with.
#include "drivers/hw/kernelfiles.h"
#include "drivers/refusal.h"

#include <string>
#include <vector>

struct parport;

namespace inpout {

Refusal cannotListPorts();
// The kernel lists no port: perhaps only a USB printer adapter is plugged in.
Refusal noPortFound(const KernelFiles& kernel);
Refusal noSuchPort(const std::string& choice, const std::vector<std::string>& found);
// code: libieee1284's answer to ieee1284_open.
Refusal openFailure(const parport& port, int code, const KernelFiles& kernel);
// code: libieee1284's answer to ieee1284_claim; error: errno right after it.
Refusal claimFailure(const parport& port, int code, int error, const KernelFiles& kernel);
Refusal noRegisterAccess(const parport& port);

} // namespace inpout
