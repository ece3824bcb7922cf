#pragma once
// Permission checks that bind root too. While an UnprivilegedFiles lives, the calling thread reaches files as
// an ordinary user: the kernel checks permissions with the file-system ids, and when the user id among them
// leaves 0 it takes away root's power to override file permissions, for this thread only, until it returns.
#include <QFile>
#include <QString>

#include <sys/syscall.h>
#include <unistd.h>

class UnprivilegedFiles {
public:
    // "nobody" on Debian; any id without a home works.
    static constexpr uid_t kUser = 65534;
    static constexpr gid_t kGroup = 65534;

    // The folder is handed to that user first, so that the test can work in it as its owner.
    explicit UnprivilegedFiles(const QString& folder)
    {
        if (::geteuid() != 0)
            return;
        dropped_ = ::chown(QFile::encodeName(folder).constData(), kUser, kGroup) == 0 && setIds(kUser, kGroup);
    }
    ~UnprivilegedFiles()
    {
        if (dropped_)
            setIds(0, 0);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

    // False only for root that cannot give up its power here; such a test must skip.
    bool permissionsApply() const { return ::geteuid() != 0 || dropped_; }

private:
    // The user id goes last when dropping (setting the group needs root's power) and first when returning.
    static bool setIds(uid_t user, gid_t group)
    {
        if (user == 0)
            ::syscall(SYS_setfsuid, user);
        ::syscall(SYS_setfsgid, group);
        ::syscall(SYS_setfsuid, user);
        // An id of -1 changes nothing and answers the id in force.
        return uid_t(::syscall(SYS_setfsuid, -1)) == user && gid_t(::syscall(SYS_setfsgid, -1)) == group;
    }

    bool dropped_ = false;
};
