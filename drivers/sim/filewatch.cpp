#include "drivers/sim/filewatch.h"

#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace inpout {

FileWatch::FileWatch(int fd) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // Through the descriptor's own link, so that the watch is on the very file held, whatever the path names now.
    const std::string held = "/proc/self/fd/" + std::to_string(fd);
    if (watch_ >= 0 && inotify_add_watch(watch_, held.c_str(), IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF | IN_MODIFY) < 0) {
        close(watch_);
        watch_ = -1;
    }
    if (watch_ >= 0)
        ready_ = std::make_unique<ReadySignal>(watch_);
}

FileWatch::~FileWatch()
{
    ready_.reset();
    if (watch_ >= 0)
        close(watch_);
}

bool FileWatch::somethingHappened()
{
    if (watch_ < 0)
        return true;
    if (!ready_->maybeReady())
        return false;
    bool happened = false;
    alignas(inotify_event) char events[4096];
    while (read(watch_, events, sizeof events) > 0)
        happened = true;
    return happened;
}

} // namespace inpout
