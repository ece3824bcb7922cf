/*
 * Simulates a port by keeping the last data and control bytes and logging each access, in call
 * order, with its time.
 */
#include "port/recordingdriver.h"

#include "port/registers.h"

void RecordingDriver::Out32(uint16_t address, uint16_t value)
{
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    if (address == DataPort)
        data_ = byte;
    else if (address == ControlPort)
        control_ = byte;
    trace.push_back({nowMs_(), true, address, byte});
}

uint16_t RecordingDriver::Inp32(uint16_t address)
{
    // Any address other than status and data reads back the control byte; writes to such addresses
    // are only traced.
    const uint8_t value = address == StatusPort ? rawStatus : address == DataPort ? data_ : control_;
    trace.push_back({nowMs_(), false, address, value});
    return value;
}

std::vector<PortAccess> RecordingDriver::writes() const
{
    std::vector<PortAccess> result;
    for (const auto& access : trace)
        if (access.write)
            result.push_back(access);
    return result;
}
