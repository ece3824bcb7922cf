#pragma once
// Every file the program writes goes through here, so that a failure at any point leaves the old file as it
// was: the bytes go to a new file in the target's folder, every write is checked, and only a complete,
// flushed and synced file is renamed over the target.
//
// The target is the path with its symbolic links followed to the end of the chain (the file the last link
// names is created when it is missing), so a link keeps pointing where it did. A target that exists and is not
// a regular file (a folder, a pipe, a device) is refused, and so is an old file that may not be written. The
// new file keeps the old one's permission bits (a new one gets 0666 less the umask).
#include <QByteArray>
#include <QString>

#include <cstddef>

namespace files {

class AtomicFile {
public:
    enum class Staging {
        // The new file stays nameless until it is complete where the file system allows (else a hidden
        // ".NAME.<base 36>.tmp", removed by a later save once it is a few minutes old): a killed write
        // leaves nothing behind.
        Hidden,
        // The new file is "TARGET.part" from the start: a killed writer leaves what it wrote so far there.
        PartFile,
    };

    explicit AtomicFile(const QString& path, Staging staging = Staging::Hidden);
    // A new file that was not committed is removed; the target stays as it was.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target and creates the new file; false with the reason in error().
    bool open();
    // Appends to the new file; false (then and ever after) once a write failed.
    bool write(const char* data, size_t size);
    // Syncs and closes the new file and renames it over the target; false with the reason in error().
    bool commit();

    // Why the first failure happened, e.g. "No space left on device" or "short write (10 of 64 bytes)".
    const QString& error() const { return error_; }
    // Where the file goes, after the links.
    const QByteArray& target() const { return target_; }
    // The new file's name while it has one (a part file, or a hidden name where a nameless file cannot be).
    const QByteArray& stagingName() const { return stagingName_; }

private:
    bool fail(const QString& reason);
    bool failWithErrno();
    bool checkTarget();
    bool createHidden();
    bool createPartFile();
    bool keepOldMode();
    bool nameTheNewFile();

    QString path_;
    Staging staging_;
    QByteArray target_;
    QByteArray stagingName_;
    int fd_ = -1;
    bool targetExists_ = false;
    unsigned oldUid_ = 0;
    unsigned oldGid_ = 0;
    unsigned oldMode_ = 0;
    bool committed_ = false;
    QString error_;
};

} // namespace files
