/*
 * Opens a blocking AF_UNIX stream socket by path and reads one until its peer closes, with plain
 * system calls and no Qt event loop.
 */
#include "rawclient.h"

#include <QFile>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int connectRaw(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy stops one byte short of the zeroed array, so a terminating null remains; a longer
    // path is cut.
    std::memcpy(address.sun_path, name.constData(), std::min(size_t(name.size()), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

std::string readUntilClosed(int fd)
{
    std::string received;
    char chunk[4096];
    pollfd ready{fd, POLLIN, 0};
    // The ten seconds start again with each chunk, so they limit silence, not the whole read. The
    // caller still owns fd.
    while (::poll(&ready, 1, 10000) > 0) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        received.append(chunk, size_t(got));
    }
    return received;
}
