#pragma once
// A driver that fails (the simulated state file refused, a real port unplugged) throws; the server turns that
// into a port_failed reply with the driver's reason instead of letting it escape. The driver library words
// its reasons in English, as the protocol does.
#include "control/protocol.h"

#include <exception>
#include <utility>

namespace control {

template <typename Access>
Outcome guardPort(Access&& access)
{
    try {
        return std::forward<Access>(access)();
    } catch (const std::exception& error) {
        return Failure{code::kPortFailed, QString::fromUtf8(error.what())};
    }
}

} // namespace control
