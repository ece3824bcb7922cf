#pragma once
// Pulses on the output registers: a value now and another one a number of ms later, on the program's timers.
// One pulse per register at a time; a pulse always ends, whoever asked for it is gone.
#include "control/controltarget.h"
#include "platform/timers.h"

#include <array>
#include <cstdint>
#include <functional>

namespace control {

enum class OutputRegister { Data, Control };

class Pulses {
public:
    // Called when the pulse has ended, with the times of its two writes, or with the port's failure.
    using Ended = std::function<void(const Outcome& failure, int64_t startNs, int64_t endNs)>;

    Pulses(ControlTarget& target, platform::MultimediaTimers& timers) : target_(target), timers_(timers) {}
    // Ends every pending pulse at once, so no line stays at a pulse's value.
    ~Pulses();
    Pulses(const Pulses&) = delete;
    Pulses& operator=(const Pulses&) = delete;

    bool pending(OutputRegister reg) const { return slot(reg).timer != 0; }
    // Writes value, and ms later then. Fails, with then written back at once, when the timers refuse. A
    // failing driver throws out of the first write.
    Outcome start(OutputRegister reg, uint8_t value, uint8_t then, uint32_t ms, Ended ended);
    void write(OutputRegister reg, uint8_t value);

private:
    struct Slot {
        uint32_t timer = 0;
        uint8_t then = 0;
        int64_t startNs = 0;
        Ended ended;
    };
    Slot& slot(OutputRegister reg) { return slots_[size_t(reg)]; }
    const Slot& slot(OutputRegister reg) const { return slots_[size_t(reg)]; }
    void finish(OutputRegister reg);

    ControlTarget& target_;
    platform::MultimediaTimers& timers_;
    std::array<Slot, 2> slots_{};
};

} // namespace control
