#pragma once
// Starting, watching and ending another program (the help viewer).
#include <QString>
#include <cstdint>

namespace platform {

inline constexpr uint32_t STILL_ACTIVE = 259;

struct ProcessInformation {
    int processHandle = 0;
    int threadHandle = 0;
    int processId = 0;
    int threadId = 0;
};

class Processes {
public:
    virtual ~Processes() = default;
    // The folder that holds the desktop's help viewer, in place of the system folder of the original platform.
    virtual QString windowsDirectory() const = 0;
    // The text after the program is handed to it as one argument, less the one leading space that separates it.
    virtual bool createProcess(const QString& program, const QString& commandLine, ProcessInformation& info) = 0;
    // STILL_ACTIVE while the process runs; false when there is no such process of ours.
    virtual bool getExitCodeProcess(int processId, uint32_t& exitCode) = 0;
    virtual bool terminateProcess(int processId, uint32_t exitCode) = 0;
};

// Processes of this machine; the viewer is looked up on PATH, in the folder given when not empty.
class SystemProcesses final : public Processes {
public:
    explicit SystemProcesses(QString viewerName, QString viewerDirectory = {});
    QString windowsDirectory() const override;
    bool createProcess(const QString& program, const QString& commandLine, ProcessInformation& info) override;
    bool getExitCodeProcess(int processId, uint32_t& exitCode) override;
    bool terminateProcess(int processId, uint32_t exitCode) override;

private:
    QString viewerName_;
    QString viewerDirectory_;
};

} // namespace platform
