#pragma once
// Why a port cannot be used, and what the user can do about it.
#include <string>

namespace inpout {

struct Refusal {
    std::string reason;
    std::string fix;
};

// The last field of a line of the library's port list: "ok", "in use" (this library drives it) or "REASON\tFIX".
inline std::string surveyState(bool inUse, const Refusal& refusal)
{
    if (inUse)
        return "in use";
    return refusal.reason.empty() ? "ok" : refusal.reason + "\t" + refusal.fix;
}

} // namespace inpout
