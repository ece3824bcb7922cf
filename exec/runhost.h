#pragma once
// What the interpreter needs from the window that runs it: the stop signal, the one way a run ends,
// and the place a row's error is shown. The main window and the headless runner each provide one.
#include <QString>

class RunHost {
public:
    virtual ~RunHost() = default;
    // The stop button is down: no run is going, or the row just run ended it.
    virtual bool stopPressed() const = 0;
    // Ends the run: cancels the generator's timers, the step timer and the monitor, and presses stop.
    virtual void ButStopClick() = 0;
    // Puts the text into the editor's comment box.
    virtual void showRowError(const QString& text) = 0;
};
