#include "files/diskfile.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// A leftover of a killed save is surely not one still being written after this long.
constexpr time_t kStaleSiblingSeconds = 5 * 60;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and reports whether the last writes reached the file.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A symbolic link is followed to the file it names, existing or not.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// The new file's hidden names are ".NAME.<base 36>.tmp", in the target's folder so that the rename stays on
// one file system.
QByteArray siblingPrefix(const QFileInfo& target)
{
    return QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + '.';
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

// Calls create with fresh sibling names until one is not taken; the name created is left in siblingName,
// which stays empty when none was.
template <typename Create>
int withFreshSiblingName(const QByteArray& prefix, QByteArray& siblingName, Create create)
{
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
void removeStaleSiblings(const QFileInfo& target)
{
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray hiddenName = '.' + QFile::encodeName(target.fileName()) + '.';
    DIR* dir = ::opendir(folder.constData());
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

// The new file, created with 0666, which the umask narrows as it would for any new file. It stays nameless
// until it is complete; where the file system cannot make such a file, it gets its hidden name at once.
int createSibling(const QFileInfo& target, const QByteArray& prefix, QByteArray& siblingName)
{
    const int unnamed =
        ::open(QFile::encodeName(target.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return unnamed;
    return withFreshSiblingName(prefix, siblingName, [](const QByteArray& name) {
        return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
}

bool giveName(int fd, const QByteArray& prefix, QByteArray& siblingName)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return withFreshSiblingName(prefix, siblingName, [&](const QByteArray& name) {
               return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
           }) == 0;
}

void syncFolderOf(const QString& target)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename is done; a failure here cannot be undone and loses nothing now
        ::close(fd);
    }
}

} // namespace

std::optional<QByteArray> readFileBytes(const QString& path)
{
    const auto cannotOpen = [&] { return platform::EFOpenError(QStringLiteral("Cannot open file %1").arg(path)); };
    // Non-blocking, so that a pipe nobody writes to is refused at once rather than waited for.
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw cannotOpen();
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxScriptFileBytes)
        throw cannotOpen();

    QByteArray bytes;
    bytes.reserve(qsizetype(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw cannotOpen();
        }
        if (got == 0)
            return bytes;
        if (bytes.size() + got > kMaxScriptFileBytes) // it grew while being read
            throw cannotOpen();
        bytes.append(buffer, got);
    }
}

bool replaceFileAtomically(const QString& path, QByteArrayView bytes)
{
    const QString target = resolvedTarget(path);
    const QFileInfo targetInfo(target);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return false;
        // Replacing needs only the folder's permission; a file that may not be written stays refused.
        const int probe = ::open(targetName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0)
            return false;
        ::close(probe);
    } else if (errno != ENOENT) {
        return false;
    }
    removeStaleSiblings(targetInfo);

    const QByteArray prefix = siblingPrefix(targetInfo);
    QByteArray siblingName; // empty while the new file has no name
    FileDescriptor sibling(createSibling(targetInfo, prefix, siblingName));
    if (sibling.get() < 0)
        return false;
    bool placed = false;
    struct RemoveUnlessPlaced {
        const QByteArray& name;
        const bool& placed;
        ~RemoveUnlessPlaced()
        {
            if (!placed && !name.isEmpty())
                ::unlink(name.constData());
        }
    } removeUnlessPlaced{siblingName, placed};

    if (exists) {
        // Owner first: changing it may clear the set-id bits. Where the owner cannot be kept the new file
        // stays ours, and then it must not become set-id for us.
        const bool ownerKept = ::fchown(sibling.get(), old.st_uid, old.st_gid) == 0;
        const mode_t mode = ownerKept ? old.st_mode : old.st_mode & ~mode_t(S_ISUID | S_ISGID);
        if (::fchmod(sibling.get(), mode & 07777) != 0)
            return false;
    }
    if (!writeAll(sibling.get(), bytes.data(), bytes.size()) || ::fsync(sibling.get()) != 0)
        return false;
    if (siblingName.isEmpty() && !giveName(sibling.get(), prefix, siblingName))
        return false;
    if (!sibling.close() || ::rename(siblingName.constData(), targetName.constData()) != 0)
        return false;
    placed = true;
    syncFolderOf(target);
    return true;
}

} // namespace files
