/*
 * Decodes one stretch of a recording as a chain of sigrok-cli runs, driven by signals rather than
 * a loop. start exports the stretch once and launches the first row; each run that ends comes to
 * rowRan, which keeps its annotations and launches the next, until decoded carries them all. A run
 * that fails ends the chain through fail. dir_ doubles as the running flag, so it goes whenever
 * the chain ends.
 */
#include "diagram/decoderun.h"

namespace diagram {

namespace {

// The progress shows tenths of a second.
constexpr int kProgressMs = 100;

QString vcdPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("decode.vcd"));
}

} // namespace

DecodeRun::DecodeRun(QObject* parent) : QObject(parent)
{
    progressTimer_.setInterval(kProgressMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { emit progressed(int(elapsed_.elapsed())); });
    connect(&runner_, &sigrok::Runner::finished, this, &DecodeRun::rowRan);
}

std::optional<QString> DecodeRun::start(const PortRecorder& recording, const DecodeRequest& request, int deadlineMs)
{
    if (const auto reason = refusal(request))
        return reason;
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        return dir->errorString();
    QString error;
    const int64_t sampleNs = samplePeriodFor(request.range);
    if (!files::exportVcd(recording, request.range, sampleNs, vcdPath(*dir), error))
        return error;
    request_ = request;
    deadlineMs_ = deadlineMs;
    sampleNs_ = sampleNs;
    const std::vector<size_t> rows = rowsToDecode(request);
    rowsLeft_.assign(rows.rbegin(), rows.rend()); // the next one last
    rows_.clear();
    // Handed over only after the export has succeeded, so a refused start leaves running() false.
    dir_ = std::move(dir);
    if (const auto reason = startNextRow()) {
        dir_.reset();
        return reason;
    }
    elapsed_.start();
    progressTimer_.start();
    return std::nullopt;
}

void DecodeRun::cancel()
{
    runner_.stop();
    progressTimer_.stop();
    dir_.reset();
}

void DecodeRun::rowRan(const sigrok::Ran& ran)
{
    if (!ran.ok) {
        fail(ran.message);
        return;
    }
    const size_t row = rowsLeft_.back();
    rowsLeft_.pop_back();
    rows_.push_back({QString::fromLatin1(decoders()[size_t(request_.decoder)].rows[row].name),
                     readAnnotations(ran.output, request_.range.fromNs, sampleNs_)});
    if (rowsLeft_.empty()) {
        cancel(); // nothing runs any more: only the temporary files go
        emit decoded(rows_);
        return;
    }
    if (const auto reason = startNextRow())
        fail(*reason);
}

// Needs dir_ set and rowsLeft_ non-empty, as it reads both unchecked.
std::optional<QString> DecodeRun::startNextRow()
{
    return runner_.start(decodeArguments(request_, vcdPath(*dir_), rowsLeft_.back()), deadlineMs_);
}

void DecodeRun::fail(const QString& reason)
{
    // Before the signal, so that a slot asking running() already gets false.
    cancel();
    emit failed(reason);
}

} // namespace diagram
