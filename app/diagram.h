#pragma once
// The main window's timing diagram: a recording of every port access of the session from start-up on, the
// status sampling that only it sees, and the diagram window, made the first time it is asked for.
#include "diagram/diagramwindow.h"
#include "exec/session.h"
#include "platform/timers.h"
#include "port/driver.h"
#include "port/portrecorder.h"
#include "port/statussampler.h"

#include <QPointer>

#include <functional>

class QWidget;

class TimingDiagram {
public:
    // port is the driver beneath the session, so that samples reach the recording and nothing else.
    TimingDiagram(Session& session, PortDriver& port, platform::MultimediaTimers& timers, PortRecorder::Clock nowNs,
                  QWidget* owner);
    ~TimingDiagram();
    TimingDiagram(const TimingDiagram&) = delete;
    TimingDiagram& operator=(const TimingDiagram&) = delete;

    // Shows the window (making it the first time, with F1 calling help) and brings it to the front.
    void show(const std::function<void()>& help);
    diagram::DiagramWindow* window() const { return window_; }
    PortRecorder& recording() { return recording_; }

private:
    Session& session_;
    PortRecorder recording_;
    StatusSampler sampler_;
    QWidget* owner_;
    QPointer<diagram::DiagramWindow> window_;
};
