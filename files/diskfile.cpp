/*
 * Reads a whole file into memory and takes the stamp by which a later change to it shows. The read
 * goes through a descriptor that is closed on every way out, exceptions included. A missing file
 * gives nothing, while one that exists but cannot be read throws. The stamps come from the path
 * alone, without opening the file, and no state is kept between calls.
 */
#include "files/diskfile.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QFile>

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

private:
    int fd_;
};

} // namespace

std::optional<QByteArray> readFileBytes(const QString& path)
{
    const auto cannotOpen = [&] {
        return platform::EFOpenError(QCoreApplication::translate("files::DiskFile", "Cannot open file %1").arg(path));
    };
    // Non-blocking, so that a pipe nobody writes to is refused at once rather than waited for.
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw cannotOpen();
    }
    // Asked of the descriptor, not the path, so the checks hold for the very file being read even
    // if the path is renamed meanwhile.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxScriptFileBytes)
        throw cannotOpen();

    QByteArray bytes;
    // Only a first guess: the loop reads until end of file, whatever the size was.
    bytes.reserve(qsizetype(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal came before any byte was read, so trying again loses nothing.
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

DiskStamp diskStampOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return {true, int64_t(status.st_size), int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

bool changedOnDisk(const QString& path, const DiskStamp& stamp)
{
    // Missing both then and now compares equal, so it is no change.
    return diskStampOf(path) != stamp;
}

} // namespace files
