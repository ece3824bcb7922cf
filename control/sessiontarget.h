#pragma once
// The control target over a session without a window (lptrun --serve): the port, the generator and the
// monitor straight through the session, and the run as its owner starts, stops and reports it.
#include "control/controltarget.h"
#include "exec/session.h"
#include "files/scriptfile.h"

#include <functional>

namespace control {

// What only the session's owner knows: how it starts and stops a run (whether one is going is the session's).
struct RunOwner {
    std::function<void()> startRun;
    std::function<void()> stopRun;
};

class SessionTarget final : public ControlTarget {
public:
    // script holds the session's rows; run {file} opens the file into it.
    SessionTarget(Session& session, files::OpenedScript& script, RunOwner owner, QString portName);

    QString portName() const override { return portName_; }
    void writeData(uint8_t value) override;
    void writeControl(uint8_t value) override;
    void sendData(uint8_t value) override;
    uint8_t readStatus() override;
    uint8_t readRegister(uint16_t address) override;

    GeneratorSettings generatorSettings() const override;
    Outcome startGenerator(const GeneratorSettings& settings) override;
    void stopGenerator() override;
    Outcome startMonitor(uint8_t mask, uint32_t periodMs) override;
    void stopMonitor() override;

    bool runGoing() const override;
    Outcome run(const std::optional<QString>& file) override;
    void stop() override { owner_.stopRun(); }
    Outcome step() override;
    TargetState state() const override;

    void addObserver(PortObserver& observer) override { session_.addObserver(observer); }
    void removeObserver(PortObserver& observer) override { session_.removeObserver(observer); }

private:
    Session& session_;
    files::OpenedScript& script_;
    RunOwner owner_;
    QString portName_;
};

} // namespace control
