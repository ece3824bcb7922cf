#pragma once
// Who is at the other end of a local socket.
#include <optional>
#include <sys/types.h>

namespace control {

// The peer's user id as the kernel recorded it at connect (SO_PEERCRED); empty when it cannot be read.
std::optional<uid_t> peerUid(int socketFd);

} // namespace control
