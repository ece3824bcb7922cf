#pragma once
// What the control server needs from the program it serves: the port as the manual panel drives it, the
// generator and the monitor as their buttons do, and the run as the run controls do. The window and the
// headless runner each provide one; every access goes through the session's driver, so the lamps, the
// diagram and the observers see it as they see a click.
#include "control/protocol.h"
#include "port/portobserver.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace control {

// The generator dialog's fields.
struct GeneratorSettings {
    uint8_t value = 1;
    uint8_t toggleMask = 1;
    int32_t highMs = 500;
    int32_t lowMs = 250;
};

struct TargetState {
    QString mode;        // "manual" or "programming"
    int32_t runningRow;  // 0-based, -1 when no run is going
    int32_t rowCount;
    bool generatorRunning;
    bool monitorRunning;
};

class ControlTarget {
public:
    virtual ~ControlTarget() = default;

    // "simulated", "virtual" or which real port, for the hello reply.
    virtual QString portName() const = 0;

    // The manual panel's writes and reads. A driver that fails throws platform::Exception with its reason.
    virtual void writeData(uint8_t value) = 0;
    virtual void writeControl(uint8_t value) = 0;
    virtual void sendData(uint8_t value) = 0;
    // The status image, read into the status lamps.
    virtual uint8_t readStatus() = 0;
    // The raw register byte at one of the three addresses, read through the driver.
    virtual uint8_t readRegister(uint16_t address) = 0;

    // What the generator dialog holds now; a start changes only the fields it names.
    virtual GeneratorSettings generatorSettings() const = 0;
    // Fails when the generator cannot start (its button would spring back).
    virtual Outcome startGenerator(const GeneratorSettings& settings) = 0;
    virtual void stopGenerator() = 0;
    virtual Outcome startMonitor(uint8_t mask, uint32_t periodMs) = 0;
    virtual void stopMonitor() = 0;

    // A script runs or is being stepped: the server then refuses every write.
    virtual bool runGoing() const = 0;
    // Opens the file as Open does (with its checks) when one is given, then runs the table.
    virtual Outcome run(const std::optional<QString>& file) = 0;
    virtual void stop() = 0;
    // Runs the selected row, as the step button does.
    virtual Outcome step() = 0;
    virtual TargetState state() const = 0;

    // Every access the session makes, for the subscriptions.
    virtual void addObserver(PortObserver& observer) = 0;
    virtual void removeObserver(PortObserver& observer) = 0;
};

} // namespace control
