#pragma once
// The generator dialog's fields as the program's state holds them: what every target reads and stores.
#include "control/controltarget.h"
#include "port/state.h"

namespace control {

inline GeneratorSettings generatorSettingsOf(const MainState& state)
{
    return {state.genValue, state.genToggleMask, state.genHighMs, state.genLowMs};
}

inline void storeGeneratorSettings(MainState& state, const GeneratorSettings& settings)
{
    state.genValue = settings.value;
    state.genToggleMask = settings.toggleMask;
    state.genHighMs = settings.highMs;
    state.genLowMs = settings.lowMs;
}

} // namespace control
