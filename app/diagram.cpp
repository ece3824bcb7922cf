// "Вид" -> "Временная диаграмма": the recording, attached to the session for as long as the window lives.
#include "app/diagram.h"

#include "app/lpt.h"

TimingDiagram::TimingDiagram(Session& session, PortDriver& port, platform::MultimediaTimers& timers,
                             PortRecorder::Clock nowNs, QWidget* owner)
    : session_(session), recording_(std::move(nowNs)), sampler_(port, timers, recording_), owner_(owner)
{
    session_.addObserver(recording_);
}

TimingDiagram::~TimingDiagram()
{
    delete window_;
    sampler_.stop();
    session_.removeObserver(recording_);
}

void TimingDiagram::show(const std::function<void()>& help)
{
    if (!window_) {
        window_ = new diagram::DiagramWindow(recording_, sampler_, owner_);
        QObject::connect(window_, &diagram::DiagramWindow::helpRequested, window_, help);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TMainForm::Diagram1Click()
{
    diagram_->show([this] { Content1Click(); });
}
