// "Вид" -> "Временная диаграмма": the recording, attached to the session for as long as the window lives.
#include "app/diagram.h"

#include "port/registers.h"

#include <QWindow>

TimingDiagram::TimingDiagram(Session& session, PortDriver& port, platform::MultimediaTimers& timers,
                             PortRecorder::Clock nowNs, LampSink& lamps, QWidget* owner)
    : session_(session),
      recording_(std::move(nowNs)),
      samples_(recording_, lamps),
      sampler_(port, timers, samples_),
      owner_(owner)
{
    session_.addObserver(recording_);
}

void TimingDiagram::SampleDisplay::portAccessed(uint16_t address, uint8_t value, bool write)
{
    recording_.portAccessed(address, value, write);
    lamps_.showStatusLamps(statusImage(value));
}

TimingDiagram::~TimingDiagram()
{
    // The window goes first: it shows the recording and the sampler.
    window_.reset();
    sampler_.stop();
    session_.removeObserver(recording_);
}

void TimingDiagram::show(const std::function<void()>& help)
{
    if (!window_) {
        // Owned here alone, not by the main window: it must go before the recording it shows. Closing the main
        // window still ends the program, and the window manager keeps the diagram in front of the main window.
        window_ = std::make_unique<diagram::DiagramWindow>(recording_, sampler_, owner_);
        window_->setFont(owner_->font());
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        window_->winId();
        if (QWindow* ownerWindow = owner_->windowHandle())
            window_->windowHandle()->setTransientParent(ownerWindow);
        QObject::connect(window_.get(), &diagram::DiagramWindow::helpRequested, window_.get(), help);
        if (runStartNs_)
            window_->setRunStart(*runStartNs_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TimingDiagram::runStarted()
{
    runStartNs_ = recording_.now();
    if (window_)
        window_->setRunStart(*runStartNs_);
}
