#pragma once
// The control server's view of the window: other programs drive the port through the same collaborators a
// click goes through, so the lamps, the diagram, the buttons and the status panels follow. Nothing here waits
// on the user: what would need a dialog is refused instead.
#include "control/controltarget.h"

class PortStatus;
class Session;
class TMainForm;

class WindowControlTarget final : public control::ControlTarget {
public:
    // The port's name follows status, which the port dialog describes again after a change of port.
    WindowControlTarget(TMainForm& window, Session& session, const PortStatus& status);

    QString portName() const override;
    void writeData(uint8_t value) override;
    void writeControl(uint8_t value) override;
    void sendData(uint8_t value) override;
    uint8_t readStatus() override;
    uint8_t readRegister(uint16_t address) override;

    control::GeneratorSettings generatorSettings() const override;
    control::Outcome startGenerator(const control::GeneratorSettings& settings) override;
    void stopGenerator() override;
    control::Outcome startMonitor(uint8_t mask, uint32_t periodMs) override;
    void stopMonitor() override;

    bool runGoing() const override;
    control::Outcome run(const std::optional<QString>& file) override;
    void stop() override;
    control::Outcome step() override;
    control::TargetState state() const override;

    void addObserver(PortObserver& observer) override;
    void removeObserver(PortObserver& observer) override;

private:
    // Open's checks without its dialogs.
    control::Outcome openForRun(const QString& file);

    TMainForm& window_;
    Session& session_;
    const PortStatus& status_;
};
