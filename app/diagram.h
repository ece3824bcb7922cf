#pragma once
// The main window's timing diagram: a recording of every port access of the session from start-up on, the
// status sampling, which the recording and the status lamps see but no state, and the diagram window, made the
// first time it is asked for.
#include "diagram/diagramwindow.h"
#include "exec/session.h"
#include "platform/timers.h"
#include "port/driver.h"
#include "port/lampsink.h"
#include "port/portobserver.h"
#include "port/portrecorder.h"
#include "port/statussampler.h"

#include <memory>
#include <optional>

#include <functional>

class QWidget;

class TimingDiagram {
public:
    // port is the driver beneath the session, so that samples reach the recording and nothing else. The
    // diagram window stays in front of owner.
    TimingDiagram(Session& session, PortDriver& port, platform::MultimediaTimers& timers, PortRecorder::Clock nowNs,
                  LampSink& lamps, QWidget* owner);
    ~TimingDiagram();
    TimingDiagram(const TimingDiagram&) = delete;
    TimingDiagram& operator=(const TimingDiagram&) = delete;

    // Shows the window (making it the first time, with F1 calling help) and brings it to the front.
    void show(const std::function<void()>& help);
    diagram::DiagramWindow* window() const { return window_.get(); }
    // A run began now: the diagram's default zero from then on.
    void runStarted();
    PortRecorder& recording() { return recording_; }

private:
    // Each sample goes to the recording, and the status lamps show it.
    class SampleDisplay final : public PortObserver {
    public:
        SampleDisplay(PortObserver& recording, LampSink& lamps) : recording_(recording), lamps_(lamps) {}
        void portAccessed(uint16_t address, uint8_t value, bool write) override;

    private:
        PortObserver& recording_;
        LampSink& lamps_;
    };

    Session& session_;
    PortRecorder recording_;
    SampleDisplay samples_;
    StatusSampler sampler_;
    QWidget* owner_;
    std::unique_ptr<diagram::DiagramWindow> window_;
    std::optional<int64_t> runStartNs_;
};
