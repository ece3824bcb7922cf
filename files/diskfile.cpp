#include "files/diskfile.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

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

// A file no one else can have chosen, in the target's folder so that the rename stays on one file system.
// It is created with 0666, which the umask narrows as it would for any new file.
int createSibling(const QString& target, QByteArray& siblingName)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
                             + QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral(".tmp");
        siblingName = QFile::encodeName(name);
        const int fd = ::open(siblingName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw cannotOpen();
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode))
        throw cannotOpen();

    QByteArray bytes;
    if (S_ISREG(status.st_mode))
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
        bytes.append(buffer, got);
    }
}

bool replaceFileAtomically(const QString& path, QByteArrayView bytes)
{
    const QString target = resolvedTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return false;
        // Replacing needs only the folder's permission; a file that may not be written stays refused.
        const int probe = ::open(targetName.constData(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            return false;
        ::close(probe);
    } else if (errno != ENOENT) {
        return false;
    }

    QByteArray siblingName;
    FileDescriptor sibling(createSibling(target, siblingName));
    if (sibling.get() < 0)
        return false;
    bool placed = false;
    struct RemoveUnlessPlaced {
        const QByteArray& name;
        const bool& placed;
        ~RemoveUnlessPlaced()
        {
            if (!placed)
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
    if (!writeAll(sibling.get(), bytes.data(), bytes.size()) || ::fsync(sibling.get()) != 0 || !sibling.close())
        return false;
    if (::rename(siblingName.constData(), targetName.constData()) != 0)
        return false;
    placed = true;
    syncFolderOf(target);
    return true;
}

} // namespace files
