#pragma once
// A port driver that prints every access as it passes it on: "<ms> out|in 0x378 0x55".
#include "port/driver.h"

#include <cstdint>
#include <cstdio>
#include <functional>

class TracingDriver final : public PortDriver {
public:
    TracingDriver(PortDriver& port, std::function<int64_t()> nowMs, std::FILE* out)
        : port_(port), nowMs_(std::move(nowMs)), out_(out)
    {
    }

    void Out32(uint16_t address, uint16_t value) override;
    uint16_t Inp32(uint16_t address) override;

private:
    void print(const char* direction, uint16_t address, uint16_t value);

    PortDriver& port_;
    std::function<int64_t()> nowMs_;
    std::FILE* out_;
};
