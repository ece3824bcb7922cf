#pragma once
// What the script editor needs from the main window: the mode and run buttons it reads and the step and
// stop controls its selection steps set.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // ButTrigger is down.
    virtual bool programmingMode() const = 0;
    // ButRun is down: a timed run is going on.
    virtual bool runPressed() const = 0;
    // ButStep and the menu item Step1.
    virtual void setStepEnabled(bool enabled) = 0;
    // ButStop down, and the menu item Stop1 checked, as `pressed` says.
    virtual void setStopPressed(bool pressed) = 0;
};
