#pragma once
// A file system of its own, a tmpfs of a few blocks, that a test can fill up. Only root may mount one; a test
// that needs it skips where it cannot be had.
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    static constexpr const char* kUnavailable =
        "a full disk needs a small tmpfs, and only root may mount one here (the tests do not run as root)";

    SmallDisk() { mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") == 0; }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Takes the room that is left with a file of its own.
    void fill() const
    {
        QFile filler(path(".filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
