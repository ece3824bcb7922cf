#pragma once
// A port in memory that records every access with the time it happened.
#include "port/driver.h"

#include <cstdint>
#include <functional>
#include <vector>

struct PortAccess {
    int64_t ms;
    bool write; // false for a read
    uint16_t address;
    uint8_t value;
    bool operator==(const PortAccess&) const = default;
};

class RecordingDriver final : public PortDriver {
public:
    explicit RecordingDriver(std::function<int64_t()> nowMs) : nowMs_(std::move(nowMs)) {}

    void Out32(uint16_t address, uint16_t value) override;
    uint16_t Inp32(uint16_t address) override;

    // The raw status register byte the port reads back; an unconnected port reads all lines high.
    uint8_t rawStatus = 0x78;
    uint8_t data() const { return data_; }
    uint8_t control() const { return control_; }

    std::vector<PortAccess> trace;
    // Only the writes, which is what most checks look at.
    std::vector<PortAccess> writes() const;

private:
    std::function<int64_t()> nowMs_;
    uint8_t data_ = 0;
    uint8_t control_ = 0;
};
