#pragma once
// The mode and run controls: the two modes, the run, the single step and the stop, shown from what the session
// tells. The script editor reads the mode and the run here, and its selection steps set the step and stop
// buttons.
#include "app/controlstates.h"
#include "exec/session.h"
#include "script/editorhost.h"

#include <functional>

class MainWindowControls;
class QWidget;

class RunControls final : public EditorHost, public SessionHost {
public:
    // window is where the mode lamps take their pixel ratio from.
    RunControls(MainWindowControls& controls, QWidget& window);

    // The session is made after the controls, over the port that loads then.
    void attach(Session& session) { session_ = &session; }
    // Told each time a run starts (the diagram counts its times from there).
    std::function<void()> onRunStarted;

    // Start-up: manual mode, stopped.
    void showStart();
    void enterProgrammingMode();
    void enterManualMode();
    // The run, step and stop buttons.
    void run();
    void step();
    void stop();
    // The stop keys end a run and nothing else: with no run going on, stopping would also end a generator or
    // a monitor that a single step started.
    void stopRunning();

    // EditorHost
    bool programmingMode() const override { return mode_ == WindowMode::Programming; }
    bool runPressed() const override;
    void setStepEnabled(bool enabled) override;
    void setStopPressed(bool pressed) override;

    // SessionHost
    void runEnded() override;
    void rowError(const RowError& error) override;
    void generatorRefused() override;
    void monitorMatched() override;
    void activityChanged() override;
    void rowStarted(int32_t row) override;

private:
    void drawModeLamps();

    MainWindowControls& controls_;
    QWidget& window_;
    Session* session_ = nullptr;
    WindowMode mode_ = WindowMode::Manual;
};
