/*
 * Finds and runs sigrok-cli, either signalling the end through Runner or waiting for it in an
 * event loop through run, and converts recordings with it. Runner pairs a QProcess with a one-shot
 * deadline timer: whichever comes first, the process's end or the timeout, stops the other and
 * emits finished. exportSession writes a temporary VCD, has it converted, reads the session back
 * and only then writes to path.
 */
#include "diagram/sigrok.h"

#include "diagram/timeformat.h"
#include "files/outofmemory.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <new>

namespace diagram::sigrok {

namespace {

// Converting a long recording at a fine sample rate takes a while; a minute is far more than it ever needs.
constexpr int kConvertDeadlineMs = 60'000;
constexpr int kStartDeadlineMs = 10'000;
// A killed process ends at once; this only bounds the wait for its exit status.
constexpr int kReapMs = 1'000;

} // namespace

QString program()
{
    // kPackage serves as the executable's name as well as the package's; findExecutable searches
    // PATH and gives an empty string when nothing matches.
    return QStandardPaths::findExecutable(QString::fromLatin1(kPackage));
}

Runner::Runner(QObject* parent) : QObject(parent)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &Runner::giveUp);
    connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        // Otherwise the timer could still fire and giveUp would report the same run again.
        deadline_.stop();
        const QString err = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
        if (status != QProcess::NormalExit || exitCode != 0)
            emit finished({false, {}, QCoreApplication::translate("diagram::Sigrok", "sigrok-cli завершился с ошибкой: %1")
                                          .arg(err.isEmpty() ? process_.errorString() : err)});
        else
            emit finished({true, QString::fromLocal8Bit(process_.readAllStandardOutput()), {}});
    });
}

Runner::~Runner()
{
    stop();
}

std::optional<QString> Runner::start(const QStringList& args, int deadlineMs)
{
    const QString path = program();
    if (path.isEmpty())
        return QCoreApplication::translate("diagram::Sigrok", "Программа sigrok-cli не установлена (пакет %1).")
            .arg(QString::fromLatin1(kPackage));
    process_.start(path, args);
    if (!process_.waitForStarted(kStartDeadlineMs)) {
        // After a timeout the process may still be starting, which running() counts as running, so
        // stop kills it.
        stop();
        return QCoreApplication::translate("diagram::Sigrok", "sigrok-cli не запустился: %1").arg(process_.errorString());
    }
    deadline_.start(deadlineMs);
    return std::nullopt;
}

void Runner::stop()
{
    deadline_.stop();
    if (!running())
        return;
    // waitForFinished would otherwise emit the process's finished from inside stop, and the
    // handler would pass it on.
    const QSignalBlocker quiet(process_);
    process_.kill();
    process_.waitForFinished(kReapMs);
}

void Runner::giveUp()
{
    const int deadlineMs = deadline_.interval();
    stop();
    emit finished({false, {}, QCoreApplication::translate("diagram::Sigrok", "sigrok-cli не закончил работу за %1.")
                                  .arg(formatTime(int64_t(deadlineMs) * kNsPerMs))});
}

Ran run(const QStringList& args, int deadlineMs)
{
    Runner runner;
    std::optional<Ran> ran;
    QEventLoop waiting;
    QObject::connect(&runner, &Runner::finished, &waiting, [&](const Ran& result) {
        ran = result;
        waiting.quit();
    });
    // No finished follows a failed start, so entering the loop would mean waiting for a signal
    // that does not come.
    if (const auto reason = runner.start(args, deadlineMs))
        return {false, {}, *reason};
    waiting.exec(QEventLoop::ExcludeUserInputEvents); // finished comes only once start has returned
    return *ran;
}

bool exportSession(const PortRecorder& recording, const files::ExportRange& range, int64_t samplePeriodNs,
                   const QString& path, QString& error)
{
    // Removes both files with itself on every return; declared first, it is destroyed after
    // converted has closed.
    QTemporaryDir dir;
    const QString vcd = dir.filePath(QStringLiteral("export.vcd"));
    const QString session = dir.filePath(QStringLiteral("export.sr"));
    if (!dir.isValid() || !files::exportVcd(recording, range, samplePeriodNs, vcd, error)) {
        // With an invalid dir exportVcd was not called, so the reason comes from dir.
        error = dir.isValid() ? error : dir.errorString();
        return false;
    }
    const Ran ran = run({QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd, QStringLiteral("-o"), session},
                        kConvertDeadlineMs);
    QFile converted(session);
    if (!ran.ok || !converted.open(QIODevice::ReadOnly)) {
        error = ran.ok ? converted.errorString() : ran.message;
        return false;
    }
    QByteArray bytes;
    try {
        bytes = converted.readAll();
    } catch (const std::bad_alloc&) {
        error = files::kOutOfMemory; // a session larger than the memory left; the older file stays
        return false;
    }
    return files::exportBytes(bytes, path, error);
}

} // namespace diagram::sigrok
