#pragma once
// A decode that holds nobody up: the stretch exported once, then sigrok-cli run for each of the decoder's rows in
// turn; the rows come when every run has ended, and a decode can be given up at any time.
#include "diagram/decoder.h"
#include "diagram/sigrok.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class PortRecorder;

namespace diagram {

class DecodeRun final : public QObject {
    Q_OBJECT
public:
    explicit DecodeRun(QObject* parent = nullptr);

    // Starts decoding the request's stretch, each run within deadlineMs; the reason when it cannot start.
    std::optional<QString> start(const PortRecorder& recording, const DecodeRequest& request, int deadlineMs);
    // Gives up the decode under way: sigrok-cli is killed and nothing more is heard of it.
    void cancel();
    bool running() const { return dir_ != nullptr; }

signals:
    // The time the decode has taken so far, a few times a second while it runs.
    void progressed(int elapsedMs);
    void decoded(const std::vector<diagram::DecodedRow>& rows);
    // With the reason and sigrok-cli's own output; no row is kept.
    void failed(const QString& reason);

private:
    // sigrok-cli for the last of rowsLeft_; the reason when it cannot start.
    std::optional<QString> startNextRow();
    void rowRan(const sigrok::Ran& ran);
    void fail(const QString& reason);

    QTimer progressTimer_;
    QElapsedTimer elapsed_; // over all the rows
    std::unique_ptr<QTemporaryDir> dir_; // the exported stretch, while a decode runs
    DecodeRequest request_;
    int deadlineMs_ = kDecodeDeadlineMs;
    int64_t sampleNs_ = 0;
    std::vector<size_t> rowsLeft_;
    std::vector<DecodedRow> rows_;
    sigrok::Runner runner_; // last, so that it kills sigrok-cli before the files it reads go
};

} // namespace diagram
