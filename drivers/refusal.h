#pragma once
// Why a port cannot be used, and what the user can do about it.
#include <string>

namespace inpout {

struct Refusal {
    std::string reason;
    std::string fix;
};

} // namespace inpout
