#pragma once
// The simulated port's notices, told as "simulated port: WHAT".
#include "drivers/notices.h"

namespace inpout {

inline void tell(const std::string& what)
{
    tell("simulated port", what);
}

// As tell, once for each told flag.
inline void tellOnce(bool& told, const std::string& what)
{
    if (!told)
        tell(what);
    told = true;
}

} // namespace inpout
