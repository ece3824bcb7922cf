#pragma once
// A port on the virtual clock: every register write and lamp drawing is recorded with its time.
#include "platform/virtualclock.h"
#include "port/lampsink.h"
#include "port/portops.h"
#include "port/recordingdriver.h"
#include "port/registers.h"
#include "port/state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const PortAccess& a, std::ostream* os)
{
    *os << "(" << a.ms << ", " << (a.write ? "out " : "in ") << std::hex << "0x" << a.address << " 0x"
        << int(a.value) << std::dec << ")";
}

enum class Lamps { Data, Control, Status };

struct LampDrawing {
    Lamps lamps;
    uint8_t value;
    int64_t ms;
    size_t portAccessesBefore; // how many port accesses had happened when the lamps were drawn
    bool operator==(const LampDrawing&) const = default;
};

inline void PrintTo(const LampDrawing& d, std::ostream* os)
{
    static const char* names[] = {"data", "control", "status"};
    *os << "(" << names[int(d.lamps)] << " 0x" << std::hex << int(d.value) << std::dec << " at " << d.ms
        << " after " << d.portAccessesBefore << " accesses)";
}

class RecordingLamps final : public LampSink {
public:
    RecordingLamps(const platform::VirtualClock& clock, const RecordingDriver& driver) : clock_(clock), driver_(driver) {}

    void showDataLamps(uint8_t value) override { record(Lamps::Data, value); }
    void showControlLamps(uint8_t value) override { record(Lamps::Control, value); }
    void showStatusLamps(uint8_t image) override { record(Lamps::Status, image); }

    std::vector<LampDrawing> drawings;

private:
    void record(Lamps lamps, uint8_t value) { drawings.push_back({lamps, value, clock_.nowMs(), driver_.trace.size()}); }
    const platform::VirtualClock& clock_;
    const RecordingDriver& driver_;
};

class PortFixture : public ::testing::Test {
protected:
    PortFixture() { deriveSendControl(state); }

    // Moves the virtual clock to an absolute time; a send's pulse moves it too, so relative steps would drift.
    void runUntil(int64_t ms) { clock.advance(ms - clock.nowMs()); }

    static PortAccess out(int64_t ms, uint16_t address, uint8_t value) { return {ms, true, address, value}; }

    platform::VirtualClock clock;
    RecordingDriver driver{[this] { return clock.nowMs(); }};
    RecordingLamps lamps{clock, driver};
    MainState state;
    PortOperations port{driver, lamps, clock, state};
};
