/*
 * Prints one line per port access, its time cut down to whole milliseconds of the run's clock.
 */
#include "tools/lptrun/traceprinter.h"

#include "platform/timers.h"

#include <cinttypes>

void TracePrinter::portAccessed(uint16_t address, uint8_t value, bool write)
{
    std::fprintf(out_, "%" PRId64 " %s 0x%03X 0x%02X\n", clock_.sinceStartNs() / platform::kNsPerMs, write ? "out" : "in",
                 unsigned(address), unsigned(value));
}
