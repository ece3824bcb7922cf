#include "tools/lptrun/vcdoutput.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace {

void complainAbout(const QString& path, int error)
{
    std::fprintf(stderr, "lptrun: cannot write %s: %s\n", qPrintable(path), std::strerror(error));
}

} // namespace

bool VcdOutput::open(const QString& path, const RunClock& clock)
{
    path_ = path;
    clock_ = &clock;
    if (path.isEmpty())
        return true;
    file_ = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file_) {
        complainAbout(path, errno);
        return false;
    }
    writer_ = std::make_unique<files::VcdWriter>(
        [this](const char* data, size_t size) { return file_ && std::fwrite(data, 1, size, file_) == size; }, 0,
        [&clock] { return clock.sinceStartNs(); });
    return true;
}

VcdOutput::~VcdOutput()
{
    writer_.reset();
    if (file_)
        std::fclose(file_);
}

bool VcdOutput::finish()
{
    if (!writer_)
        return true;
    errno = 0;
    bool written = writer_->finish(clock_->sinceStartNs());
    written = std::fflush(file_) == 0 && written;
    const int error = errno;
    written = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    if (!written)
        complainAbout(path_, error ? error : errno);
    return written;
}
