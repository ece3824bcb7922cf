/*
 * start writes the pulse's value and arms a one-shot timer; the slot keeps the closing value until
 * finish or the destructor writes it. A slot whose timer is 0 is free. start overwrites the slot
 * without looking, so pending must be asked first.
 */
#include "control/pulses.h"

#include "control/portfailure.h"

namespace control {

Pulses::~Pulses()
{
    for (OutputRegister reg : {OutputRegister::Data, OutputRegister::Control}) {
        Slot& pending = slot(reg);
        if (pending.timer == 0)
            continue;
        // The timer's callback holds this, so it is cancelled before the object goes.
        timers_.killEvent(pending.timer);
        pending.timer = 0;
        const uint8_t then = pending.then;
        // An exception must not leave the destructor, nor keep the other register from ending its
        // pulse.
        guardPort([&] {
            write(reg, then);
            return Outcome{};
        });
    }
}

void Pulses::write(OutputRegister reg, uint8_t value)
{
    if (reg == OutputRegister::Data)
        target_.writeData(value);
    else
        target_.writeControl(value);
}

Outcome Pulses::start(OutputRegister reg, uint8_t value, uint8_t then, uint32_t ms, Ended ended)
{
    write(reg, value);
    const int64_t startNs = timers_.now();
    // Armed from the write itself, so the width does not include the arming.
    const uint32_t timer = timers_.setEventFrom(startNs, ms, 1, [this, reg] { finish(reg); },
                                                platform::TimerKind::OneShot);
    if (timer == 0) {
        write(reg, then);
        return Failure{code::kPortFailed, QStringLiteral("the timer service refused the pulse's %1 ms").arg(ms)};
    }
    slot(reg) = Slot{timer, then, startNs, std::move(ended)};
    return std::nullopt;
}

void Pulses::finish(OutputRegister reg)
{
    Slot ending = std::move(slot(reg));
    // Freed before ended is called, so that callback can start another pulse on this register.
    slot(reg) = Slot{};
    const Outcome failure = guardPort([&] {
        write(reg, ending.then);
        return Outcome{};
    });
    ending.ended(failure, ending.startNs, timers_.now());
}

} // namespace control
