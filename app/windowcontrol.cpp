/*
 * Carries out control requests on the window: writes, generator and monitor go through the port
 * panel, runs and steps through the form's button handlers, while port reads and the running flags
 * come straight from the session. Settings travel by way of the form's shared state, stored there
 * before a start, because the panel's start calls take no arguments. An empty Outcome means the
 * request was passed on, a Failure says why it was not. The object keeps references only, so
 * window, session and port status must outlive it.
 */
#include "app/windowcontrol.h"

#include "app/lpt.h"
#include "app/portpanel.h"
#include "app/portstatus.h"
#include "app/scriptdocument.h"
#include "control/filefailure.h"
#include "control/generatorfields.h"
#include "script/scripteditor.h"

#include <QFileInfo>
#include <QToolButton>

WindowControlTarget::WindowControlTarget(TMainForm& window, Session& session, const PortStatus& status)
    : window_(window), session_(session), status_(status)
{
}

QString WindowControlTarget::portName() const
{
    return status_.port().controlName;
}

void WindowControlTarget::writeData(uint8_t value)
{
    window_.portPanel().writeData(value);
}

void WindowControlTarget::writeControl(uint8_t value)
{
    window_.portPanel().writeControl(value);
}

void WindowControlTarget::sendData(uint8_t value)
{
    window_.portPanel().sendData(value);
}

uint8_t WindowControlTarget::readStatus()
{
    return session_.port().readStatus();
}

uint8_t WindowControlTarget::readRegister(uint16_t address)
{
    // Only the low byte is kept: a driver result of 0x1278 comes back as 0x78.
    return uint8_t(session_.driver().Inp32(address) & 0xFF);
}

control::GeneratorSettings WindowControlTarget::generatorSettings() const
{
    return control::generatorSettingsOf(window_.state);
}

control::Outcome WindowControlTarget::startGenerator(const control::GeneratorSettings& settings)
{
    control::storeGeneratorSettings(window_.state, settings);
    window_.portPanel().startGenerator();
    // The panel's call hands back no result, so the session tells whether the generator really
    // started.
    if (session_.generator().running())
        return std::nullopt;
    return control::Failure{control::code::kBadValue, QStringLiteral("the timer service refused the generator's phases")};
}

void WindowControlTarget::stopGenerator()
{
    window_.portPanel().stopGenerator();
}

control::Outcome WindowControlTarget::startMonitor(uint8_t mask, uint32_t periodMs)
{
    window_.state.monitorMask = mask;
    window_.state.monitorPeriodMs = periodMs;
    window_.portPanel().startMonitor();
    return std::nullopt;
}

void WindowControlTarget::stopMonitor()
{
    window_.portPanel().stopMonitor();
}

bool WindowControlTarget::runGoing() const
{
    return session_.running();
}

control::Outcome WindowControlTarget::openForRun(const QString& file)
{
    // ScriptDocument::openScript() replaces the rows without asking; open() settles unsaved work
    // first, but with a dialog, so here changes are refused instead.
    if (window_.document().changed())
        return control::Failure{control::code::kFileFailed,
                                QStringLiteral("the window's script has unsaved changes; save or drop them first")};
    // A relative name is resolved against this process's working directory, as openScript() wants
    // a full path.
    const QString path = QFileInfo(file).absoluteFilePath();
    try {
        window_.openScript(path);
    } catch (const std::exception&) {
        // The exception ends here as a Failure, so run() returns before it reaches the run button.
        return control::scriptFileFailure(path);
    }
    return std::nullopt;
}

// As Open and then Run would: the run button is only there in programming mode.
control::Outcome WindowControlTarget::run(const std::optional<QString>& file)
{
    if (file) {
        if (const control::Outcome refused = openForRun(*file))
            return refused;
    } else if (!window_.runControls().programmingMode()) {
        // Needed only without a file, since opening one already enters programming mode.
        window_.enterProgrammingMode();
    }
    window_.ButRunClick();
    return std::nullopt;
}

void WindowControlTarget::stop()
{
    window_.ButStopClick();
}

control::Outcome WindowControlTarget::step()
{
    // A direct call of the handler is not held back by a disabled button, so its state is checked
    // first.
    if (!window_.ButStep->isEnabled())
        return control::Failure{control::code::kBadValue,
                                QStringLiteral("a step needs programming mode and a selected row, as the step button does")};
    window_.ButStepClick();
    return std::nullopt;
}

control::TargetState WindowControlTarget::state() const
{
    const bool programming = window_.runControls().programmingMode();
    // The row is -1 whenever no run is going, whatever currentRow still holds.
    return {programming ? QStringLiteral("programming") : QStringLiteral("manual"),
            session_.running() ? window_.state.currentRow : -1, window_.GroupBox1->table().rowCount(),
            session_.generator().running(), session_.monitor().running()};
}

void WindowControlTarget::addObserver(PortObserver& observer)
{
    session_.addObserver(observer);
}

void WindowControlTarget::removeObserver(PortObserver& observer)
{
    session_.removeObserver(observer);
}
