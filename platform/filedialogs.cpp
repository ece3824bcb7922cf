/*
 * Keeps one process-wide dialog provider, a cancelling one until another is set, and completes
 * file names with a default extension.
 */
#include "platform/filedialogs.h"

namespace platform {

namespace {

// Until someone installs real dialogs, every dialog counts as cancelled.
class CancellingFileDialogs final : public FileDialogs {
public:
    bool execute(FileDialog&) override { return false; }
};

CancellingFileDialogs fallbackDialogs;
FileDialogs* current = &fallbackDialogs;

} // namespace

FileDialogs& fileDialogs()
{
    return *current;
}

void setFileDialogs(FileDialogs* dialogs)
{
    // The provider is not owned and must outlive its use.
    current = dialogs ? dialogs : &fallbackDialogs;
}

QString withDefaultExtension(const QString& path, const QString& defaultExt)
{
    if (defaultExt.isEmpty())
        return path;
    // A dot in a directory name does not count: "/a.b/run" still gets the extension.
    const QString last = path.section(u'/', -1);
    if (last.contains(u'.'))
        return path;
    return path + u'.' + defaultExt;
}

} // namespace platform
