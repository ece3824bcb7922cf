/*
 * Asks the kernel for the peer's credentials and gives the user id only when a whole ucred came
 * back.
 */
#include "control/peeruid.h"

#include <sys/socket.h>

namespace control {

std::optional<uid_t> peerUid(int socketFd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

} // namespace control
