#pragma once
// The main window as the script editor sees it: mode and run buttons set by the test, step and stop
// controls recorded in the order the editor sets them.
#include "script/editorhost.h"

#include <QString>
#include <QStringList>

class FakeEditorHost final : public EditorHost {
public:
    bool programming = true;
    bool running = false;
    bool stepEnabled = false;
    bool stopPressed = false;
    // "step on", "step off", "stop down", "stop up", in call order.
    QStringList calls;

    bool programmingMode() const override { return programming; }
    bool runPressed() const override { return running; }
    void setStepEnabled(bool enabled) override
    {
        stepEnabled = enabled;
        calls << (enabled ? QStringLiteral("step on") : QStringLiteral("step off"));
    }
    void setStopPressed(bool pressed) override
    {
        stopPressed = pressed;
        calls << (pressed ? QStringLiteral("stop down") : QStringLiteral("stop up"));
    }
};
