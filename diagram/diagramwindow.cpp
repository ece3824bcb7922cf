/*
 * Lays out the diagram's controls around a trace view and keeps them in step with a live
 * recording. While the window is shown, a timer calls refresh, which moves the view, runs the
 * armed trigger over the recording and jumps to its matches. User actions reach the same view
 * through setWindow and setFollowing, and inFrame_ tells the two sources apart when windowChanged
 * comes back. Decoding and export start from dialogs that are made on first use and opened without
 * waiting. A decode reports back by signals, and each of its endings restores the controls and
 * emits decodeFinished.
 */
#include "diagram/diagramwindow.h"

#include "diagram/decodedialog.h"
#include "diagram/decoderun.h"
#include "diagram/exportdialog.h"
#include "diagram/placement.h"
#include "diagram/readout.h"
#include "diagram/recordingscrollbar.h"
#include "diagram/sigrok.h"
#include "diagram/timeformat.h"
#include "diagram/traceview.h"
#include "diagram/triggerdialog.h"
#include "files/vcdwriter.h"
#include "platform/filedialogs.h"
#include "platform/messageboxes.h"
#include "platform/ui/font.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace diagram {

namespace {

// ZeroBox's items.
constexpr int kZeroStartUp = 0;
constexpr int kZeroRunStart = 1;

// The scroll bar's resolution over the whole recording.
constexpr int kScrollSteps = 1'000'000;
// The least time between two scroll bar updates that come from frames; changes made by the user
// update it at once.
constexpr qint64 kFollowingScrollMs = 1000;
// Following draws at most this many frames a second, as logic analysers commonly do: more shows no more of a
// recording that scrolls by whole columns, and costs processor time in proportion.
constexpr double kMaxFollowingFramesPerSecond = 25;
// "обычный": how long at least a match stays in view before the view follows again.
constexpr int64_t kMatchHoldNs = 1'000'000'000;

QToolButton* makeButton(const char* name, const QString& text, bool checkable, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(checkable);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

DiagramWindow::DiagramWindow(PortRecorder& recording, StatusSampler& sampler, const QWidget* owner)
    : QWidget(nullptr, Qt::Window), recording_(recording), sampler_(sampler), owner_(owner)
{
    setObjectName(QStringLiteral("DiagramWindow"));
    setWindowTitle(tr("Временная диаграмма"));
    setFont(platform::designedFont());
    resize(900, 520);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);
    auto* tools = new QHBoxLayout;
    column->addLayout(tools);
    FollowButton = makeButton("FollowButton", tr("Следить"), true, this);
    FollowButton->setChecked(true);
    FollowButton->setToolTip(tr("Показывать новейшие события"));
    FitButton = makeButton("FitButton", tr("Вписать"), false, this);
    FitButton->setToolTip(tr("Показать всю запись"));
    ClearButton = makeButton("ClearButton", tr("Очистить"), false, this);
    PauseButton = makeButton("PauseButton", tr("Пауза записи"), true, this);
    SampleBox = new QCheckBox(tr("Опрос входов"), this);
    SampleBox->setObjectName(QStringLiteral("SampleBox"));
    SamplePeriod = new QSpinBox(this);
    SamplePeriod->setObjectName(QStringLiteral("SamplePeriod"));
    SamplePeriod->setRange(int(StatusSampler::kMinPeriodMs), int(StatusSampler::kMaxPeriodMs));
    SamplePeriod->setValue(int(StatusSampler::kDefaultPeriodMs));
    SamplePeriod->setSuffix(millisecondsSuffix());
    ZeroBox = new QComboBox(this);
    ZeroBox->setObjectName(QStringLiteral("ZeroBox"));
    ZeroBox->insertItem(kZeroStartUp, tr("Время от запуска программы"));
    ZeroBox->insertItem(kZeroRunStart, tr("Время от начала прогона"));
    // Chosen before currentIndexChanged is connected, so applyZero does not run while view is
    // still null.
    ZeroBox->setCurrentIndex(kZeroRunStart);
    ZeroBox->setToolTip(tr("Откуда отсчитываются время на шкале и в метках; до первого прогона — от запуска"));
    TriggerButton = makeButton("TriggerButton", tr("Триггер…"), false, this);
    TriggerButton->setCheckable(true); // down while a trigger is armed
    PrevEventButton = makeButton("PrevEventButton", tr("Предыдущее"), false, this);
    PrevEventButton->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    PrevEventButton->setToolTip(tr("Предыдущее событие триггера (Shift+F3)"));
    NextEventButton = makeButton("NextEventButton", tr("Следующее событие"), false, this);
    NextEventButton->setShortcut(QKeySequence(Qt::Key_F3));
    NextEventButton->setToolTip(tr("Следующее событие триггера (F3)"));
    DecodeButton = makeButton("DecodeButton", tr("Декодировать…"), false, this);
    DecodeButton->setToolTip(tr("Декодер sigrok-cli: spi, i2c, uart, parallel"));
    DecodeProgress = new QLabel(this);
    DecodeProgress->setObjectName(QStringLiteral("DecodeProgress"));
    DecodeProgress->hide();
    DecodeCancelButton = makeButton("DecodeCancelButton", tr("Отмена"), false, this);
    DecodeCancelButton->setToolTip(tr("Прервать декодирование"));
    DecodeCancelButton->hide();
    decodeRun_ = new DecodeRun(this);
    ExportButton = makeButton("ExportButton", tr("Экспорт…"), false, this);
    // Two rows: the recording and the view above, finding and saving below.
    for (QWidget* tool : std::initializer_list<QWidget*>{FollowButton, FitButton, ClearButton, PauseButton, SampleBox,
                                                         SamplePeriod})
        tools->addWidget(tool);
    tools->addStretch(1);
    tools->addWidget(ZeroBox);
    auto* finding = new QHBoxLayout;
    column->addLayout(finding);
    for (QWidget* tool :
         std::initializer_list<QWidget*>{TriggerButton, PrevEventButton, NextEventButton, DecodeButton, DecodeProgress,
                                        DecodeCancelButton})
        finding->addWidget(tool);
    finding->addStretch(1);
    finding->addWidget(ExportButton);

    view = new TraceView(recording_, this);
    column->addWidget(view, 1);
    ScrollBar = new RecordingScrollBar(this);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    column->addWidget(ScrollBar);
    ReadoutLabel = new QLabel(this);
    ReadoutLabel->setObjectName(QStringLiteral("ReadoutLabel"));
    ReadoutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long readout is cut at the window's edge rather than widening the window.
    ReadoutLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Room for all three lines, so the traces keep their height as the readout grows and shrinks.
    ReadoutLabel->setFixedHeight(3 * ReadoutLabel->fontMetrics().lineSpacing() + 2);
    ReadoutLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(ReadoutLabel);

    // Following redraws on whole refreshes of the screen, so that every frame stays on screen as long as the
    // next. Zooming and panning redraw at once.
    frameTimer_ = new QTimer(this);
    // Neither interval nor start here: showEvent gives both, once the window is on a screen.
    frameTimer_->setObjectName(QStringLiteral("FrameTimer"));
    connect(frameTimer_, &QTimer::timeout, this, &DiagramWindow::refresh);

    // clicked comes from the user's click and not from setChecked, so the next connection can set
    // the button from the view without calling back into it.
    connect(FollowButton, &QToolButton::clicked, this, [this] { view->setFollowing(true); });
    connect(view, &TraceView::followingChanged, FollowButton, &QToolButton::setChecked);
    connect(FitButton, &QToolButton::clicked, view, &TraceView::fitRecording);
    // The trigger marks are held by the view, not by the recording, so they have to be cleared
    // separately or they would stay over an empty diagram. An armed trigger stays armed.
    connect(ClearButton, &QToolButton::clicked, this, [this] {
        recording_.clear();
        view->clearTriggerMarks();
    });
    connect(TriggerButton, &QToolButton::clicked, this, &DiagramWindow::TriggerButtonClick);
    connect(DecodeButton, &QToolButton::clicked, this, &DiagramWindow::DecodeButtonClick);
    connect(DecodeCancelButton, &QToolButton::clicked, this, &DiagramWindow::DecodeCancelButtonClick);
    connect(decodeRun_, &DecodeRun::progressed, this, &DiagramWindow::showDecodeProgress);
    // decodeFinished goes last, so that whoever waits for it finds the controls restored and the
    // rows already handed to the view.
    connect(decodeRun_, &DecodeRun::decoded, this, [this](const std::vector<DecodedRow>& rows) {
        showDecoding(false);
        view->setDecoderRows(rows);
        emit decodeFinished();
    });
    connect(decodeRun_, &DecodeRun::failed, this, &DiagramWindow::decodeFailed);
    connect(PrevEventButton, &QToolButton::clicked, this, [this] { jumpToMatch(false); });
    connect(NextEventButton, &QToolButton::clicked, this, [this] { jumpToMatch(true); });
    connect(PauseButton, &QToolButton::toggled, this, [this](bool paused) { recording_.setPaused(paused); });
    connect(SampleBox, &QCheckBox::toggled, this, &DiagramWindow::applySampling);
    connect(SamplePeriod, &QSpinBox::valueChanged, this, &DiagramWindow::applySampling);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &DiagramWindow::helpRequested);
    connect(ZeroBox, &QComboBox::currentIndexChanged, this, &DiagramWindow::applyZero);
    connect(ExportButton, &QToolButton::clicked, this, &DiagramWindow::ExportButtonClick);
    // actionTriggered comes from the user's actions on the bar and not from setValue, so
    // showScrollRange cannot scroll the view. At this moment the slider position is already the
    // new one while value() is still the old, hence sliderPosition().
    connect(ScrollBar, &QScrollBar::actionTriggered, this, [this] { scrollTo(ScrollBar->sliderPosition()); });
    // Frames move the bar a little each (the window follows, or the recording grows); once a second is enough to
    // see it, and repainting it every frame would cost more than the traces.
    connect(view, &TraceView::windowChanged, this, [this] {
        if (!inFrame_)
            matchHeldSinceNs_.reset(); // the user took the view: it stays where they put it
        if (!inFrame_ || scrollShown_.hasExpired(kFollowingScrollMs))
            showScrollRange();
        // A resting pointer points at another time once the window moves under it.
        if (view->cursorNs())
            showReadout();
    });
    connect(view, &TraceView::markersChanged, this, &DiagramWindow::showReadout);
    connect(view, &TraceView::cursorMoved, this, &DiagramWindow::showReadout);
    // Fills the bar and the readout before the first signal arrives, and starts scrollShown_,
    // which the handler above compares with.
    showScrollRange();
    showReadout();
}

// Rounds the number of refreshes up, so the cap holds, then turns it into milliseconds. At 60 Hz,
// 60 / 25 = 2.4 becomes 3 refreshes, which is 50 ms or 20 frames a second; at 144 Hz, 5.76 becomes
// 6, and 41.67 ms rounds to 42. A rate of 1 or less counts as unknown.
int DiagramWindow::frameIntervalMs(double refreshRate)
{
    const double rate = refreshRate > 1 ? refreshRate : 60.0;
    const double refreshesPerFrame = std::ceil(rate / kMaxFollowingFramesPerSecond);
    return int(std::lround(refreshesPerFrame * 1000.0 / rate));
}

void DiagramWindow::takeRefreshRate(const QScreen* screen)
{
    // Without a screen the rate is passed as 0, which frameIntervalMs takes as 60 Hz.
    frameTimer_->setInterval(frameIntervalMs(screen ? screen->refreshRate() : 0));
}

void DiagramWindow::refresh()
{
    // Set around this one call only. The jumps further down lie outside it, so a windowChanged
    // they cause is handled like a user's move and updates the scroll bar at once.
    inFrame_ = true;
    view->refresh();
    inFrame_ = false;
    // Ahead of the trigger's early return and of the new matches: a hold that has run out ends
    // first, and a match found in this same frame can then take the view back.
    followAgainAfterMatch();
    if (!trigger_)
        return;
    const std::vector<int64_t> matches = trigger_->scan(recording_, recording_.end());
    for (int64_t ns : matches)
        view->addTriggerMark(ns);
    if (matches.empty())
        return;
    // Single shows the earliest match of the scan and disarms; otherwise the latest one is shown
    // and the trigger goes on. Either way all the matches found have been marked above, so the
    // event buttons can reach them.
    if (triggerSettings_.mode == TriggerSettings::Mode::Single) {
        showMatch(matches.front());
        setTrigger(std::nullopt);
    } else {
        showMatch(matches.back());
        // Must follow showMatch: the windowChanged handler clears the hold when a change comes
        // from outside a frame, so a hold set earlier could be wiped by the jump itself.
        matchHeldSinceNs_ = recording_.now();
    }
}

void DiagramWindow::followAgainAfterMatch()
{
    if (!matchHeldSinceNs_)
        return;
    const int64_t now = recording_.now();
    // Both conditions have to hold, so the later one decides. With a match held since 5.0 s and
    // the view ending at 7.5 s, following resumes at 7.5 s; with the view ending at 5.2 s, it
    // resumes at 6.0 s.
    if (now - *matchHeldSinceNs_ >= kMatchHoldNs && now >= view->endNs()) {
        matchHeldSinceNs_.reset();
        view->setFollowing(true);
    }
}

void DiagramWindow::TriggerButtonClick()
{
    TriggerButton->setChecked(trigger_.has_value()); // the button shows whether one is armed, not the click
    // The dialog is a child of the window and is found again on later clicks. Its signals are
    // connected only when it is made; connecting on each click would arm the trigger several times
    // for one OK.
    auto* dialog = findChild<TriggerDialog*>();
    if (!dialog) {
        dialog = new TriggerDialog(this);
        connect(dialog, &QDialog::accepted, this, [this, dialog] {
            QString reason;
            setTrigger(dialog->settings(reason));
        });
        connect(dialog, &TriggerDialog::switchedOff, this, [this] { setTrigger(std::nullopt); });
    }
    // Loaded at each opening from the settings last armed, not from whatever was typed and then
    // cancelled.
    dialog->load(triggerSettings_);
    dialog->open();
}

// Arms with the given settings, replacing any scan under way, or disarms on nullopt. Disarming
// leaves triggerSettings_ alone, so the dialog opens with them again and showMatch still knows the
// share to use.
void DiagramWindow::setTrigger(const std::optional<TriggerSettings>& settings)
{
    if (settings) {
        triggerSettings_ = *settings;
        trigger_.emplace(settings->condition, recording_.end()); // from now on
    } else {
        trigger_.reset();
    }
    // A hold left from the previous trigger would otherwise make the view follow again by itself
    // later.
    matchHeldSinceNs_.reset();
    TriggerButton->setChecked(trigger_.has_value());
}

// Moves the window without changing the zoom. With a view 10 ms wide and a share of 20 percent,
// the window starts 2 ms before ns. The time is kept in matchShown_, from which jumpToMatch goes
// on.
void DiagramWindow::showMatch(int64_t ns)
{
    const double span = double(view->endNs() - view->startNs());
    view->setWindow(ns - int64_t(span * triggerSettings_.sharePercent / 100), view->nsPerPixel());
    matchShown_ = ns;
}

// Relies on the marks being in ascending order, as it searches them by halves. With marks at 10,
// 20 and 30 and 20 shown last, forward takes the first mark above 20, which is 30; backward finds
// 20 itself and steps back to 10. When there is no mark on that side, the view stays where it is.
void DiagramWindow::jumpToMatch(bool forward)
{
    const std::vector<int64_t>& marks = view->triggerMarks();
    // With no match shown yet, the search starts one nanosecond outside the view, so a mark
    // exactly on its edge is found too.
    const int64_t from = matchShown_.value_or(forward ? view->startNs() - 1 : view->endNs() + 1);
    const auto next = forward ? std::upper_bound(marks.begin(), marks.end(), from)
                              : std::lower_bound(marks.begin(), marks.end(), from);
    if (forward && next != marks.end())
        showMatch(*next);
    else if (!forward && next != marks.begin())
        showMatch(*std::prev(next));
    matchHeldSinceNs_.reset(); // looked up by hand: it stays until the user moves on
}

void DiagramWindow::showEvent(QShowEvent*)
{
    if (!placed_) {
        // The first time only: afterwards the window keeps wherever the user put it.
        placed_ = true;
        // Without an owner the position is left to the window system.
        if (const QWidget* owner = owner_ ? owner_->window() : nullptr)
            move(placeBeside(owner->frameGeometry(), frameGeometry().size(), owner->screen()->availableGeometry()));
        // The native window behind windowHandle() exists by the first show but not yet in the
        // constructor. Being inside the placed_ branch, the connection is made once, however often
        // the window is shown again.
        connect(windowHandle(), &QWindow::screenChanged, this, &DiagramWindow::takeRefreshRate);
    }
    takeRefreshRate(screen());
    frameTimer_->start();
    // Draws at once what was recorded while the window was hidden, instead of waiting for the
    // first tick.
    refresh();
}

void DiagramWindow::hideEvent(QHideEvent*)
{
    // With the timer stopped, an armed trigger is not scanned either; its matches from the hidden
    // time turn up at the next refresh.
    frameTimer_->stop();
}

void DiagramWindow::closeEvent(QCloseEvent* event)
{
    // Hiding alone does not end a decode, so closing has to do it here. With none running this
    // does nothing.
    DecodeCancelButtonClick();
    QWidget::closeEvent(event);
}

// Serves both the check box and the period, so a new period while sampling calls start again with
// it. If the sampler does not start, unchecking the box emits toggled, which re-enters this method
// and goes through the stop branch.
void DiagramWindow::applySampling()
{
    if (SampleBox->isChecked()) {
        if (!sampler_.start(uint32_t(SamplePeriod->value())))
            SampleBox->setChecked(false);
    } else {
        sampler_.stop();
    }
}

DiagramWindow::ScrollSpan DiagramWindow::scrollSpan() const
{
    const int64_t begin = std::min(view->recordedFrom(), view->startNs());
    // The span covers the window as well as the recording, so the window's share of it cannot
    // exceed the whole. At least 1, because showScrollRange divides by it.
    return {begin, std::max<int64_t>(1, std::max(recording_.now(), view->endNs()) - begin)};
}

// Maps the view onto the bar's fixed steps. For a span of 10 s with a window of 1 s starting 4 s
// in, the page is 100 000, the range 0 to 900 000 and the value 400 000. A window that covers the
// whole span leaves the range 0 to 0.
void DiagramWindow::showScrollRange()
{
    scrollShown_.start();
    const ScrollSpan span = scrollSpan();
    const double visible = double(view->endNs() - view->startNs());
    const int page = std::clamp(int(visible / double(span.total) * kScrollSteps), 1, kScrollSteps);
    // The bar only mirrors the view here, so its own change signals are held back.
    const QSignalBlocker blocker(ScrollBar);
    ScrollBar->setRange(0, kScrollSteps - page);
    ScrollBar->setPageStep(page);
    ScrollBar->setSingleStep(std::max(1, page / 10));
    ScrollBar->setValue(int(double(view->startNs() - span.begin) / double(span.total) * kScrollSteps));
}

// The reverse of showScrollRange: the value's share of the span gives the window's new start, at
// the same zoom. Over a span of 10 s, 250 000 puts the start 2.5 s in. The far end means the
// newest time, which keeps moving, so there the view follows instead of stopping at a fixed time.
void DiagramWindow::scrollTo(int value)
{
    if (value >= ScrollBar->maximum()) {
        view->setFollowing(true);
        return;
    }
    const ScrollSpan span = scrollSpan();
    view->setWindow(span.begin + int64_t(double(value) / kScrollSteps * double(span.total)), view->nsPerPixel());
}

void DiagramWindow::showReadout()
{
    ReadoutLabel->setText(readoutText(recording_, *view));
}

// The start is remembered even while the other zero is chosen, so switching ZeroBox later finds
// it.
void DiagramWindow::setRunStart(int64_t ns)
{
    runStartNs_ = ns;
    applyZero();
}

void DiagramWindow::applyZero()
{
    // Until a run has begun, both choices give the recording's origin.
    view->setZeroNs(ZeroBox->currentIndex() == kZeroRunStart && runStartNs_ ? *runStartNs_ : recording_.originNs());
}

std::optional<files::ExportRange> DiagramWindow::betweenMarkers() const
{
    // Both markers are needed, and either may be the earlier, so the two times are put in order
    // below.
    if (!view->marker(0) || !view->marker(1))
        return std::nullopt;
    return files::ExportRange{std::min(*view->marker(0), *view->marker(1)), std::max(*view->marker(0), *view->marker(1))};
}

void DiagramWindow::DecodeButtonClick()
{
    if (decodeRun_->running())
        return; // one decode at a time
    // Asked before the dialog is opened, so nobody fills in a request that could not run.
    if (sigrok::program().isEmpty()) {
        platform::messageBoxes().show(tr("Для декодирования нужна программа sigrok-cli (пакет %1).")
                                          .arg(QString::fromLatin1(sigrok::kPackage)),
                                      platform::applicationTitle(), platform::MessageIcon::Information);
        return;
    }
    auto* dialog = findChild<DecodeDialog*>();
    if (!dialog) {
        dialog = new DecodeDialog(this);
        connect(dialog, &QDialog::accepted, this, [this, dialog] { decodeRequested(dialog->request()); });
    }
    // Offers the stretch now in view and, when both markers are set, the one between them; taken
    // anew at each opening because the view moves on.
    dialog->load({view->startNs(), view->endNs()}, betweenMarkers());
    dialog->open();
}

void DiagramWindow::decodeRequested(const DecodeRequest& request)
{
    // A decode that cannot start goes the same way as one that fails later, so the user gets the
    // message and decodeFinished is emitted in both cases.
    if (const auto reason = decodeRun_->start(recording_, request, decodeDeadlineMs_)) {
        decodeFailed(*reason);
        return;
    }
    showDecoding(true);
}

void DiagramWindow::DecodeCancelButtonClick()
{
    // Also reached from closeEvent with nothing running; without this check decodeFinished would
    // be emitted for a decode that never was.
    if (!decodeRun_->running())
        return;
    // DecodeRun::cancel emits neither decoded nor failed, so the controls and decodeFinished are
    // seen to here.
    decodeRun_->cancel();
    showDecoding(false);
    emit decodeFinished();
}

void DiagramWindow::showDecoding(bool running)
{
    DecodeButton->setEnabled(!running);
    DecodeButton->setText(running ? tr("Декодирование…") : tr("Декодировать…"));
    // Back to zero before the label is shown, or it would carry the last decode's time until the
    // first progress signal.
    showDecodeProgress(0);
    DecodeProgress->setVisible(running);
    DecodeCancelButton->setVisible(running);
}

void DiagramWindow::showDecodeProgress(int elapsedMs)
{
    // Widened before multiplying: a minute is 60 000 000 000 ns, more than a 32-bit int holds.
    DecodeProgress->setText(
        tr("Декодирование идёт %1").arg(formatTime(int64_t(elapsedMs) * kNsPerMs, 100 * kNsPerMs, kNsPerSecond)));
}

void DiagramWindow::decodeFailed(const QString& reason)
{
    // The controls come back before the message, so the window does not look busy behind it;
    // decodeFinished waits until the message call has returned.
    showDecoding(false);
    platform::messageBoxes().show(tr("Декодирование не удалось: %1").arg(reason), platform::applicationTitle(),
                                  platform::MessageIcon::Error);
    emit decodeFinished();
}

void DiagramWindow::ExportButtonClick()
{
    auto* dialog = findChild<ExportDialog*>();
    if (!dialog) {
        dialog = new ExportDialog(recording_, this);
        connect(dialog, &QDialog::accepted, this, [this, dialog] { exportChosen(dialog->choice()); });
    }
    // The ranges to choose from are the whole recording, the stretch between the markers if both
    // are set, and the view. Unlike decoding, export opens without sigrok-cli too; the dialog is
    // only told whether it was found.
    dialog->load({files::wholeRecording(recording_), betweenMarkers(), files::ExportRange{view->startNs(), view->endNs()}},
                 !sigrok::program().isEmpty());
    dialog->open();
}

void DiagramWindow::exportChosen(const ExportChoice& choice)
{
    using Format = ExportChoice::Format;
    // Indexed by choice.format below, so the entries must stay in the order of ExportChoice's
    // formats.
    const std::array<std::pair<QString, QString>, 3> filters{{{tr("VCD (*.vcd)|*.vcd"), QStringLiteral("vcd")},
                                                               {tr("Сеанс sigrok (*.sr)|*.sr"), QStringLiteral("sr")},
                                                               {tr("CSV (*.csv)|*.csv"), QStringLiteral("csv")}}};
    const auto& [filter, extension] = filters[size_t(choice.format)];
    platform::FileDialog dialog{platform::FileDialog::Kind::Save, filter, extension, exportName_};
    // When the file dialog is given up, nothing is written and the remembered name stays.
    if (!platform::fileDialogs().execute(dialog))
        return;
    // Offered again at the next export, even if the writing below fails.
    exportName_ = dialog.fileName;
    QString error;
    // CSV is written without a tick, while the other two take the chosen one. Whatever is neither
    // Csv nor Vcd becomes a sigrok session, so a new format needs a branch of its own here as well
    // as a filter above.
    const bool written = choice.format == Format::Csv    ? files::exportCsv(recording_, choice.range, dialog.fileName, error)
                         : choice.format == Format::Vcd ? files::exportVcd(recording_, choice.range, choice.tickNs, dialog.fileName, error)
                                                        : sigrok::exportSession(recording_, choice.range, choice.tickNs, dialog.fileName, error);
    if (!written)
        platform::messageBoxes().show(tr("Не удалось записать %1: %2").arg(dialog.fileName, error),
                                      platform::applicationTitle(), platform::MessageIcon::Error);
}

} // namespace diagram
