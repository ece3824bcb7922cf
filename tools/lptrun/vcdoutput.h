#pragma once
// lptrun --vcd FILE: the file, opened before the run, streaming what the run does to the port's lines.
#include "files/vcdwriter.h"
#include "tools/lptrun/runclock.h"

#include <QString>

#include <cstdio>
#include <memory>

class VcdOutput {
public:
    // Opens (or replaces) the file; false with the reason on standard error when it cannot be created.
    // An empty path asks for no file, and nothing is written.
    bool open(const QString& path, const RunClock& clock);
    ~VcdOutput();

    // What watches the run's port for the file; nothing when no file was asked for.
    PortObserver* observer() { return writer_.get(); }
    // Ends the file at the run clock's time; false with the reason on standard error when it could not all be written.
    bool finish();

private:
    QString path_;
    const RunClock* clock_ = nullptr;
    std::FILE* file_ = nullptr;
    std::unique_ptr<files::VcdWriter> writer_;
};
