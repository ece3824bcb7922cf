#pragma once
// "Временная диаграмма": the recording as a logic analyser shows it, live, with its controls: follow, fit,
// clear, pause recording, the zero of the times, the trigger and its events, "Опрос входов", "Экспорт…", a scroll bar and the cursor and marker readout.
// A window of its own, never modal, opened beside its owner; closing it only hides it, and recording goes on.
#include "diagram/decoder.h"
#include "diagram/trigger.h"
#include "files/vcdwriter.h"
#include "port/portrecorder.h"
#include "port/statussampler.h"

#include <QElapsedTimer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QScreen;
class QScrollBar;
class QSpinBox;
class QTimer;
class QToolButton;

namespace diagram {

class TraceView;
class DecodeRun;
struct ExportChoice;

class DiagramWindow final : public QWidget {
    Q_OBJECT
public:
    // owner is the window it first opens beside; it does not own this one.
    DiagramWindow(PortRecorder& recording, StatusSampler& sampler, const QWidget* owner = nullptr);

    // Follows the newest time and repaints what changed; the frame timer calls it at the screen's rate.
    void refresh();
    // A run began at ns: the default zero of the ruler and the readouts from now on.
    void setRunStart(int64_t ns);
    // The frame timer's interval on a screen refreshing at refreshRate (60 Hz when it does not say): the fewest
    // whole refreshes that leave at most 25 frames a second.
    static int frameIntervalMs(double refreshRate);

    TraceView* view = nullptr;
    QToolButton* FollowButton = nullptr;
    QToolButton* FitButton = nullptr;
    QToolButton* ClearButton = nullptr;
    QToolButton* PauseButton = nullptr;
    QCheckBox* SampleBox = nullptr;
    QSpinBox* SamplePeriod = nullptr;
    QComboBox* ZeroBox = nullptr;
    QToolButton* TriggerButton = nullptr;
    QToolButton* PrevEventButton = nullptr;
    QToolButton* NextEventButton = nullptr;
    QToolButton* DecodeButton = nullptr;
    QLabel* DecodeProgress = nullptr; // while a decode runs: for how long so far
    QToolButton* DecodeCancelButton = nullptr; // while a decode runs: gives it up
    QToolButton* ExportButton = nullptr;
    QScrollBar* ScrollBar = nullptr;
    QLabel* ReadoutLabel = nullptr;

    // Opens "Экспорт" (window-modal, nothing waits); OK asks for the file and writes it.
    void ExportButtonClick();
    // Opens "Триггер" (window-modal, nothing waits); OK arms the trigger from then on.
    void TriggerButtonClick();
    void setTrigger(const std::optional<TriggerSettings>& settings);
    // Opens "Декодировать" (window-modal); OK starts sigrok-cli, and the window stays usable while it runs; its
    // annotations, a row per kind, come when it has finished.
    void DecodeButtonClick();
    // Gives up the decode under way: sigrok-cli is killed, the rows stay as they were.
    void DecodeCancelButtonClick();
    // How long a decoder's run may take before it is given up.
    void setDecodeDeadline(int ms) { decodeDeadlineMs_ = ms; }

signals:
    // F1: the help on the diagram.
    void helpRequested();
    // A decode has ended: its rows shown, its failure told, or given up.
    void decodeFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Closing only hides the window, but gives up a decode under way.
    void closeEvent(QCloseEvent* event) override;

private:
    // The frame timer's interval from the refresh rate of the screen the window is on; the one place that reads
    // it, again whenever the window moves to another screen.
    void takeRefreshRate(const QScreen* screen);
    void applySampling();
    // The scroll bar spans the recording from its first moment (or the window, when earlier) to now.
    struct ScrollSpan {
        int64_t begin;
        int64_t total;
    };
    ScrollSpan scrollSpan() const;
    void showScrollRange();
    void scrollTo(int value);
    void showReadout();
    void applyZero();
    void exportChosen(const ExportChoice& choice);
    void decodeRequested(const DecodeRequest& request);
    void showDecodeProgress(int elapsedMs);
    void showDecoding(bool running);
    void decodeFailed(const QString& reason);
    // The markers in time order, when both are set.
    std::optional<files::ExportRange> betweenMarkers() const;
    // Puts ns at the trigger's share of the view.
    void showMatch(int64_t ns);
    // "обычный" holds a match in view for a second at least, and until the newest moment reaches the view's
    // right edge; then the view follows again, until the next match.
    void followAgainAfterMatch();
    // "Следующее событие" / "Предыдущее": from the match last shown, or from the view's edge.
    void jumpToMatch(bool forward);

    PortRecorder& recording_;
    StatusSampler& sampler_;
    QTimer* frameTimer_ = nullptr;
    std::optional<int64_t> runStartNs_;
    const QWidget* owner_;
    bool placed_ = false;
    TriggerSettings triggerSettings_;
    std::optional<TriggerScan> trigger_;
    std::optional<int64_t> matchShown_;
    std::optional<int64_t> matchHeldSinceNs_; // when "обычный" last jumped to a match, while it holds it
    QString exportName_;
    int decodeDeadlineMs_ = kDecodeDeadlineMs;
    DecodeRun* decodeRun_ = nullptr;
    QElapsedTimer scrollShown_;
    bool inFrame_ = false; // the view's changes come from a frame, not from the user

};

} // namespace diagram
