#include "files/atomicfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// A leftover of a killed save is surely not one still being written after this long.
constexpr time_t kStaleSiblingSeconds = 5 * 60;
// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path with the symbolic links at its end followed as open() follows them, to a name that may not exist
// yet; 0, or the errno of the step that failed.
int followLinks(QByteArray& path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode))
            return 0;
        char next[PATH_MAX];
        const ssize_t size = ::readlink(path.constData(), next, sizeof next);
        if (size < 0)
            return errno;
        if (size == ssize_t(sizeof next))
            return ENAMETOOLONG;
        const QByteArray named(next, size);
        path = named.startsWith('/') || !path.contains('/') ? named : path.left(path.lastIndexOf('/') + 1) + named;
    }
    return ELOOP;
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

bool isSiblingName(const QByteArray& name, const QByteArray& hiddenName)
{
    if (!name.startsWith(hiddenName) || !name.endsWith(".tmp"))
        return false;
    const QByteArray middle = name.mid(hiddenName.size(), name.size() - hiddenName.size() - 4);
    if (middle.isEmpty())
        return false;
    for (const char c : middle)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// Calls create with fresh hidden names ".NAME.<base 36>.tmp" until one is not taken; the name created is left
// in siblingName.
template <typename Create>
int withFreshSiblingName(const QByteArray& target, QByteArray& siblingName, Create create)
{
    const QByteArray prefix = folderOf(target) + "/." + nameOf(target) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        const int result = create(name);
        if (result >= 0)
            siblingName = name;
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    return -1;
}

// Leftovers of saves of this target killed at least a few minutes ago; only our own files are touched.
void removeStaleSiblings(const QByteArray& target)
{
    const QByteArray hiddenName = '.' + nameOf(target) + '.';
    DIR* dir = ::opendir(folderOf(target).constData());
    if (!dir)
        return;
    const time_t staleBefore = ::time(nullptr) - kStaleSiblingSeconds;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat status {};
        if (isSiblingName(name, hiddenName) && ::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_mtime < staleBefore)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

void syncFolderOf(const QByteArray& target)
{
    const int fd = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename is done; a failure here cannot be undone and loses nothing now
        ::close(fd);
    }
}

} // namespace

AtomicFile::AtomicFile(const QString& path, Staging staging) : path_(path), staging_(staging) {}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !stagingName_.isEmpty())
        ::unlink(stagingName_.constData());
}

bool AtomicFile::fail(const QString& reason)
{
    if (error_.isEmpty())
        error_ = reason;
    return false;
}

bool AtomicFile::failWithErrno()
{
    const int error = errno; // before anything else can change it
    return fail(QString::fromLocal8Bit(std::strerror(error)));
}

bool AtomicFile::open()
{
    target_ = QFile::encodeName(path_);
    if (const int error = followLinks(target_)) {
        errno = error;
        return failWithErrno();
    }
    if (!checkTarget())
        return false;
    if (staging_ == Staging::Hidden) {
        removeStaleSiblings(target_);
        if (!createHidden())
            return false;
    } else if (!createPartFile()) {
        return false;
    }
    return keepOldMode();
}

bool AtomicFile::checkTarget()
{
    struct stat old {};
    if (::stat(target_.constData(), &old) != 0)
        return errno == ENOENT || failWithErrno();
    if (!S_ISREG(old.st_mode))
        return fail(QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kindOf(old.st_mode))));
    // Replacing needs only the folder's permission; a file that may not be written stays refused.
    const int probe = ::open(target_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0)
        return failWithErrno();
    ::close(probe);
    targetExists_ = true;
    oldUid_ = old.st_uid;
    oldGid_ = old.st_gid;
    oldMode_ = old.st_mode;
    return true;
}

// Created with 0666, which the umask narrows as it would for any new file. Where the file system cannot make
// a nameless file, it gets its hidden name at once.
bool AtomicFile::createHidden()
{
    fd_ = ::open(folderOf(target_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR))
        fd_ = withFreshSiblingName(target_, stagingName_, [](const QByteArray& name) {
            return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
    return fd_ >= 0 || failWithErrno();
}

// A part file left by an earlier writer that was killed is ours to replace; anything else of that name is not.
bool AtomicFile::createPartFile()
{
    const QByteArray name = target_ + ".part";
    for (int attempt = 0; attempt < 2; ++attempt) {
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            stagingName_ = name;
            return true;
        }
        if (errno != EEXIST)
            return failWithErrno();
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0)
            return failWithErrno();
        if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
            return fail(QStringLiteral("%1 is %2, not a regular file")
                            .arg(QFile::decodeName(name), QLatin1String(kindOf(status.st_mode))));
        if (::unlink(name.constData()) != 0)
            return failWithErrno();
    }
    return fail(QStringLiteral("%1 keeps coming back").arg(QFile::decodeName(name)));
}

bool AtomicFile::keepOldMode()
{
    if (!targetExists_)
        return true;
    // Owner first: changing it may clear the set-id bits. Where the owner cannot be kept the new file stays
    // ours, and then it must not become set-id for us.
    const bool ownerKept = ::fchown(fd_, oldUid_, oldGid_) == 0;
    const mode_t mode = ownerKept ? oldMode_ : oldMode_ & ~mode_t(S_ISUID | S_ISGID);
    return ::fchmod(fd_, mode & 07777) == 0 || failWithErrno();
}

bool AtomicFile::write(const char* data, size_t size)
{
    if (fd_ < 0 || !error_.isEmpty())
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd_, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return failWithErrno();
        if (written == 0)
            return fail(QStringLiteral("short write (%1 of %2 bytes)").arg(done).arg(size));
        done += size_t(written);
    }
    return true;
}

bool AtomicFile::nameTheNewFile()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    return withFreshSiblingName(target_, stagingName_, [&](const QByteArray& name) {
               return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
           }) == 0
           || failWithErrno();
}

bool AtomicFile::commit()
{
    if (fd_ < 0 || !error_.isEmpty())
        return false;
    if (::fsync(fd_) != 0)
        return failWithErrno();
    if (stagingName_.isEmpty() && !nameTheNewFile())
        return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(stagingName_.constData(), target_.constData()) != 0)
        return failWithErrno();
    committed_ = true;
    syncFolderOf(target_);
    return true;
}

} // namespace files
