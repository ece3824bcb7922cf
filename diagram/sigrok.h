#pragma once
// sigrok-cli, when installed (Debian package sigrok-cli): the converter to sigrok session files and the protocol
// decoders. Every run has a deadline, so a tool that hangs costs at most that.
#include "files/vcdwriter.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace diagram::sigrok {

inline constexpr const char* kPackage = "sigrok-cli";

// The program's path, or empty when it is not installed.
QString program();

struct Ran {
    bool ok = false;
    QString output; // standard output
    QString message; // what went wrong, with the tool's own error output
};

// One run of sigrok-cli that holds nobody up: finished tells how it went, always after start has returned.
class Runner final : public QObject {
    Q_OBJECT
public:
    explicit Runner(QObject* parent = nullptr);
    // A run still going is killed.
    ~Runner() override;

    // Starts sigrok-cli with args, given up after deadlineMs; the reason when it cannot start.
    std::optional<QString> start(const QStringList& args, int deadlineMs);
    // Kills a run still going and reaps it at once; finished does not follow.
    void stop();
    bool running() const { return process_.state() != QProcess::NotRunning; }

signals:
    void finished(const diagram::sigrok::Ran& ran);

private:
    void giveUp();

    QProcess process_;
    QTimer deadline_;
};

// Runs sigrok-cli with args and waits for it; meanwhile the events of the user interface other than input are
// served, so the window goes on drawing; gives up after deadlineMs.
Ran run(const QStringList& args, int deadlineMs);

// The range as a sigrok session (.sr) that PulseView opens, sampled every samplePeriodNs: a temporary VCD with
// that timescale, converted by sigrok-cli, then written to path like every other export.
bool exportSession(const PortRecorder& recording, const files::ExportRange& range, int64_t samplePeriodNs,
                   const QString& path, QString& error);

} // namespace diagram::sigrok
