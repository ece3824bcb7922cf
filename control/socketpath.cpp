/*
 * Chooses the path of the control socket and clears it for listening. socketPlace turns the
 * environment into a place, and claimSocketPath then tries its names in order, asking pathUse what
 * each one holds. Failures come back as text for the user. The place's error must be looked at
 * before claiming, because a path may be filled in beside it.
 */
#include "control/socketpath.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace control {
namespace {

// The highest numbered name tried before giving up: more windows than this is a fault, not a lab.
constexpr int kLastNumber = 99;

// A variable set to nothing counts as unset. decodeName matches the encodeName used before the
// system calls.
QString nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? QFile::decodeName(value) : QString();
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder must be ours alone: a socket in a folder others can write to could be swapped under us.
QString makePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is no failure here; the checks below decide whether it will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot create the folder %1: %2").arg(folder, errnoText());
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails the directory test even when it
    // points to a good folder.
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("cannot inspect the folder %1: %2").arg(folder, errnoText());
    // The mask 077 picks out the group and other bits: 0700 leaves 0 and passes, 0750 leaves 050
    // and is refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return QStringLiteral("%1 is not a folder private to you (it must be yours, mode 0700)").arg(folder);
    return {};
}

QString numberedName(const QString& first, int number)
{
    return number == 1 ? first : first + u'-' + QString::number(number);
}

} // namespace

SocketPlace socketPlace()
{
    SocketPlace place;
    const QString asked = nonEmptyEnv(kControlVariable);
    if (asked == u"off") {
        place.off = true;
        return place;
    }
    if (!asked.isEmpty()) {
        // A path the user names is taken as it is: its folder is neither created nor checked.
        place.path = asked;
        return place;
    }
    QString base = nonEmptyEnv("XDG_RUNTIME_DIR");
    if (base.isEmpty()) {
        // The simulated port's folder, so both live in one place private to the user.
        const QString home = nonEmptyEnv("HOME");
        if (home.isEmpty()) {
            place.error = QStringLiteral("neither XDG_RUNTIME_DIR nor HOME is set, so there is no place for the "
                                         "control socket; set %1 to a path")
                              .arg(QLatin1String(kControlVariable));
            return place;
        }
        base = home + QStringLiteral("/.cache");
        // makePrivateFolder creates only the last level, so its parent must exist. If this fails,
        // the mkdir there fails too and reports it.
        QDir().mkpath(base);
    }
    const QString folder = base + QStringLiteral("/kelvo-lpt");
    place.error = makePrivateFolder(folder);
    place.path = folder + QStringLiteral("/control");
    place.numbered = true;
    return place;
}

PathUse pathUse(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return PathUse::Free;
    // Tested before connecting, so an ordinary file is never taken for a stale socket and removed.
    if (!S_ISSOCK(st.st_mode))
        return PathUse::NotSocket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for a closing zero byte, which the zeroed address supplies.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return PathUse::Live; // cannot tell: leave it alone
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Non-blocking, so that a server with a full backlog cannot hold up the probe.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return PathUse::Live; // cannot tell: leave it alone
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Kept before close, which may change errno.
    const int reason = errno;
    ::close(fd);
    // A full backlog (EAGAIN) is a live server too; only a refusal means nobody listens.
    return result != 0 && reason == ECONNREFUSED ? PathUse::Stale : PathUse::Live;
}

QString claimSocketPath(const SocketPlace& place, QString& error)
{
    // Room for the longest numbered name in a socket address.
    if (size_t(QFile::encodeName(place.path).size()) + 4 > sizeof(sockaddr_un::sun_path) - 1) {
        // The suffix \"-99\" takes 3 of the 4 bytes set aside. On Linux sun_path has 108 bytes, so
        // a path of 103 bytes passes and one of 104 is refused. A path that is never numbered
        // meets the same limit.
        error = QStringLiteral("the socket path %1 is too long for a local socket").arg(place.path);
        return {};
    }
    // A place that is not numbered gets one try, under its plain name.
    const int last = place.numbered ? kLastNumber : 1;
    for (int number = 1; number <= last; ++number) {
        const QString path = numberedName(place.path, number);
        switch (pathUse(path)) {
        case PathUse::Free:
            return path;
        case PathUse::Stale:
            // ENOENT means the stale socket went away in the meantime, which serves as well as
            // removing it.
            if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
                return path;
            error = QStringLiteral("cannot remove the stale socket %1: %2").arg(path, errnoText());
            return {};
        // Ends the search even for a numbered place; only a live server moves it on to the next
        // name.
        case PathUse::NotSocket:
            error = QStringLiteral("%1 exists and is not a socket; remove it or set %2").arg(path,
                                                                                           QLatin1String(kControlVariable));
            return {};
        case PathUse::Live:
            // Leaves the switch, not the loop: with control and control-2 live, the next try is
            // control-3.
            break;
        }
    }
    error = place.numbered ? QStringLiteral("every name from %1 to %1-%2 is held by a running server")
                                 .arg(place.path)
                                 .arg(kLastNumber)
                           : QStringLiteral("%1 is held by a running server").arg(place.path);
    return {};
}

} // namespace control
