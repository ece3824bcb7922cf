#include "port/portlines.h"

#include "port/registers.h"

namespace portlines {

namespace {

// Puts bits into the field at shift and marks the register known; true when that changed anything.
bool store(uint32_t& lines, uint32_t bits, int shift, uint32_t fieldMask, uint32_t knownFlag)
{
    const uint32_t next = (lines & ~(fieldMask << shift)) | (bits << shift) | knownFlag;
    const bool changed = next != lines;
    lines = next;
    return changed;
}

} // namespace

bool take(uint32_t& lines, uint16_t address, uint8_t value, bool write)
{
    if (address == StatusPort && !write) {
        store(lines, statusImage(value), kFirstStatus, 0x1F, kStatusKnown);
        return true;
    }
    if (!write)
        return false;
    if (address == DataPort)
        return store(lines, value, 0, 0xFF, kDataKnown);
    if (address == ControlPort)
        return store(lines, value & 0x0Fu, kFirstControl, 0x0F, kControlKnown);
    return false;
}

} // namespace portlines
