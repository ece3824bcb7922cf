#pragma once
// lptrun --vcd FILE: the file, opened before the run, streaming what the run does to the port's lines into
// FILE.part, which takes the place of an older FILE only once it is complete. A run killed on the way leaves the
// older file as it was and, in FILE.part, everything up to the last flush.
#include "files/atomicfile.h"
#include "files/vcdwriter.h"
#include "tools/lptrun/runclock.h"

#include <QString>

#include <memory>

class VcdOutput {
public:
    // Opens the new file; false with the reason on standard error when it cannot be created. An empty path
    // asks for no file, and nothing is written.
    bool open(const QString& path, const RunClock& clock);

    // What watches the run's port for the file; nothing when no file was asked for.
    PortObserver* observer() { return writer_.get(); }
    // Hands what is buffered to FILE.part; the loops call it at least once a second.
    void flush();
    // Ends the file at the run clock's time and puts it in place; false with the reason on standard error when
    // it could not all be written, and then an older file stays as it was.
    bool finish();

private:
    // Says why the file cannot be written; always false.
    bool refuse() const;

    QString path_;
    const RunClock* clock_ = nullptr;
    std::unique_ptr<files::AtomicFile> file_;
    std::unique_ptr<files::VcdWriter> writer_;
};
