/*
 * Joins a staged file and the writer that fills it: open() creates both, flush() and finish() work
 * through the writer, and without a path no writer exists, so both do nothing.
 */
#include "tools/lptrun/vcdoutput.h"

#include "tools/lptrun/complain.h"

bool VcdOutput::refuse() const
{
    complain(QStringLiteral("cannot write %1: %2").arg(path_, file_->error()));
    return false;
}

bool VcdOutput::open(const QString& path, const RunClock& clock)
{
    path_ = path;
    clock_ = &clock;
    if (path.isEmpty())
        return true;
    file_ = std::make_unique<files::AtomicFile>(path, files::AtomicFile::Staging::PartFile);
    if (!file_->open())
        return refuse();
    writer_ = std::make_unique<files::VcdWriter>(
        [this](const char* data, size_t size) { return file_->write(data, size); }, 0,
        [&clock] { return clock.sinceStartNs(); });
    return true;
}

void VcdOutput::flush()
{
    if (writer_)
        writer_->flush();
}

bool VcdOutput::finish()
{
    if (!writer_)
        return true;
    // commit() is reached only when the writer has finished, so an incomplete file is not put in
    // place.
    const bool written = writer_->finish(clock_->sinceStartNs()) && file_->commit();
    return written || refuse();
}
