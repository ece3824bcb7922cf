#include "diagram/sigrok.h"

#include "diagram/timeformat.h"
#include "files/outofmemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <new>

namespace diagram::sigrok {

namespace {

// Converting a long recording at a fine sample rate takes a while; a minute is far more than it ever needs.
constexpr int kConvertDeadlineMs = 60'000;
constexpr int kStartDeadlineMs = 10'000;

} // namespace

QString program()
{
    return QStandardPaths::findExecutable(QString::fromLatin1(kPackage));
}

Ran run(const QStringList& args, int deadlineMs, const std::function<void(int elapsedMs)>& progress)
{
    const QString path = program();
    if (path.isEmpty())
        return {false, {}, QCoreApplication::translate("diagram::Sigrok", "Программа sigrok-cli не установлена (пакет %1).")
                               .arg(QString::fromLatin1(kPackage))};
    QProcess process;
    process.start(path, args);
    if (!process.waitForStarted(kStartDeadlineMs))
        return {false, {}, QCoreApplication::translate("diagram::Sigrok", "sigrok-cli не запустился: %1").arg(process.errorString())};
    QElapsedTimer elapsed;
    elapsed.start();
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (elapsed.hasExpired(deadlineMs)) {
            process.kill();
            process.waitForFinished(1000);
            return {false, {}, QCoreApplication::translate("diagram::Sigrok", "sigrok-cli не закончил работу за %1.")
                                   .arg(formatTime(int64_t(deadlineMs) * kNsPerMs))};
        }
        if (progress)
            progress(int(elapsed.elapsed()));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {false, {}, QCoreApplication::translate("diagram::Sigrok", "sigrok-cli завершился с ошибкой: %1")
                               .arg(err.isEmpty() ? process.errorString() : err)};
    return {true, QString::fromLocal8Bit(process.readAllStandardOutput()), {}};
}

bool exportSession(const PortRecorder& recording, const files::ExportRange& range, int64_t samplePeriodNs,
                   const QString& path, QString& error)
{
    QTemporaryDir dir;
    const QString vcd = dir.filePath(QStringLiteral("export.vcd"));
    const QString session = dir.filePath(QStringLiteral("export.sr"));
    if (!dir.isValid() || !files::exportVcd(recording, range, samplePeriodNs, vcd, error)) {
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
