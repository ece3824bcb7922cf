/*
 * Passes each access to the wrapped port first, then prints it with the time at that moment.
 */
#include "tools/lptrun/tracingdriver.h"

#include <cinttypes>

void TracingDriver::Out32(uint16_t address, uint16_t value)
{
    port_.Out32(address, value);
    print("out", address, value);
}

uint16_t TracingDriver::Inp32(uint16_t address)
{
    const uint16_t value = port_.Inp32(address);
    print("in", address, value);
    return value;
}

void TracingDriver::print(const char* direction, uint16_t address, uint16_t value)
{
    // Only the low byte is shown: 0x1FF prints as 0xFF.
    std::fprintf(out_, "%" PRId64 " %s 0x%03X 0x%02X\n", nowMs_(), direction, unsigned(address), unsigned(value & 0xFF));
}
