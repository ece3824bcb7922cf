/*
 * Carries out control commands on a session without a window. Writes and the generator and monitor
 * settings are put into the session's state before the part that uses them is called, so the state
 * and the port stay in step. Runs are started and stopped by the owner's functions, while single
 * steps go straight to the session.
 */
#include "control/sessiontarget.h"

#include "control/filefailure.h"
#include "control/generatorfields.h"
#include "platform/errors.h"

namespace control {

SessionTarget::SessionTarget(Session& session, files::OpenedScript& script, RunOwner owner, QString portName)
    : session_(session), script_(script), owner_(std::move(owner)), portName_(std::move(portName))
{
}

void SessionTarget::writeData(uint8_t value)
{
    session_.state().dataValue = value;
    session_.port().writeData(value);
}

void SessionTarget::writeControl(uint8_t value)
{
    session_.state().controlValue = value;
    session_.port().writeControl(value);
}

void SessionTarget::sendData(uint8_t value)
{
    // Shares dataValue with writeData, so the state holds the last data byte whichever way it was
    // sent.
    session_.state().dataValue = value;
    session_.port().sendData(value);
}

uint8_t SessionTarget::readStatus()
{
    return session_.port().readStatus();
}

uint8_t SessionTarget::readRegister(uint16_t address)
{
    // Read through the driver rather than the port object, and cut to the low byte: 0xFF78 gives
    // 0x78.
    return uint8_t(session_.driver().Inp32(address) & 0xFF);
}

GeneratorSettings SessionTarget::generatorSettings() const
{
    return generatorSettingsOf(session_.state());
}

Outcome SessionTarget::startGenerator(const GeneratorSettings& settings)
{
    // startGenerator takes no arguments, so the settings must be stored first. They stay stored
    // even if the start fails.
    storeGeneratorSettings(session_.state(), settings);
    session_.generator().startGenerator();
    // The start returns nothing used here; whether the generator is running afterwards decides the
    // outcome.
    if (session_.generator().running())
        return std::nullopt;
    return Failure{code::kBadValue, QStringLiteral("the timer service refused the generator's phases")};
}

void SessionTarget::stopGenerator()
{
    session_.generator().stopGenerator();
}

Outcome SessionTarget::startMonitor(uint8_t mask, uint32_t periodMs)
{
    MainState& state = session_.state();
    state.monitorMask = mask;
    state.monitorPeriodMs = periodMs;
    session_.monitor().startMonitor();
    return std::nullopt;
}

void SessionTarget::stopMonitor()
{
    session_.monitor().stopMonitor();
}

bool SessionTarget::runGoing() const
{
    return session_.running();
}

Outcome SessionTarget::run(const std::optional<QString>& file)
{
    if (file) {
        try {
            // If opening throws, the assignment never happens: the old rows and section count
            // stay, and no run starts.
            script_ = files::openScriptFile(*file);
        } catch (const platform::Exception&) {
            return scriptFileFailure(*file);
        }
        session_.state().loadedSectionCount = script_.loadedSectionCount;
    }
    // Without a file this runs the rows already in script_. The empty outcome says only that the
    // owner was asked to start.
    owner_.startRun();
    return std::nullopt;
}

Outcome SessionTarget::step()
{
    // The row a step runs is the one the last step or run left; the table may have none, or fewer since.
    const int32_t row = session_.state().currentRow;
    // Rows count from 0 here and from 1 in the message: with 5 rows, a current row of 5 is refused
    // as row 6. An empty table refuses row 0 as well.
    if (row < 0 || row >= script_.rowCount())
        return Failure{code::kBadValue,
                       QStringLiteral("the table has no row %1 to step (it has %2)").arg(row + 1).arg(script_.rowCount())};
    session_.singleStep(row);
    return std::nullopt;
}

TargetState SessionTarget::state() const
{
    const bool going = runGoing();
    // currentRow keeps its value after a run, for step to use, so it is reported as -1 unless a
    // run is going.
    return {QStringLiteral("programming"), going ? session_.state().currentRow : -1, script_.rowCount(),
            session_.generator().running(), session_.monitor().running()};
}

} // namespace control
