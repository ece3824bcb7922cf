#pragma once
// sigrok-cli, when installed (Debian package sigrok-cli): the converter to sigrok session files and the protocol
// decoders. Every run has a deadline, so a tool that hangs costs at most that.
#include "files/vcdwriter.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace diagram::sigrok {

inline constexpr const char* kPackage = "sigrok-cli";

// The program's path, or empty when it is not installed.
QString program();

struct Ran {
    bool ok = false;
    QString output; // standard output
    QString message; // what went wrong, with the tool's own error output
};
// Runs sigrok-cli with args; while it runs, the events of the user interface are served, so the window stays
// live, and progress (when given) hears the time taken so far; gives up after deadlineMs.
Ran run(const QStringList& args, int deadlineMs, const std::function<void(int elapsedMs)>& progress = {});

// The range as a sigrok session (.sr) that PulseView opens, sampled every samplePeriodNs: a temporary VCD with
// that timescale, converted by sigrok-cli, then written to path like every other export.
bool exportSession(const PortRecorder& recording, const files::ExportRange& range, int64_t samplePeriodNs,
                   const QString& path, QString& error);

} // namespace diagram::sigrok
