#pragma once
// Everything the main window holds while the program runs; nothing of it is stored between runs.
#include "port/registers.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct MainState {
    // Register images.
    uint8_t dataValue = 0;
    uint8_t controlValue = 0;
    // Send dialog's rows of boxes, in the order SLCTN IN, INIT, AUTO FD, STROBE.
    std::array<bool, 4> sendStartBoxes{false, false, false, true};
    std::array<bool, 4> sendFlipBoxes{false, false, false, true};
    uint8_t sendControlBefore = 0; // derived from the boxes at start-up
    uint8_t sendControlAfter = 0;
    uint8_t statusValue = 0;
    // What the switching lamps were last drawn as.
    std::array<bool, 8> dataLampLit{};
    std::array<bool, 4> controlLampLit{}; // STROBE, AUTO FD, INIT, SLCTN IN

    // Generator.
    uint8_t genValue = 1;
    uint8_t genToggleMask = 1;
    int32_t genHighMs = 500;
    int32_t genLowMs = 250;
    int32_t genPeriodMs = 0;

    // Monitor.
    uint8_t monitorMask = 31;
    uint32_t monitorPeriodMs = 50;

    int32_t timerResolution = 0; // read from the timer service at start-up

    // Script table and run position.
    int32_t rowCount = 1;
    int32_t currentRow = 0;
    int32_t runRowCount = 0;
    int32_t loopCounter = 0;
    int32_t loopStartRow = 0;
    int32_t loadedSectionCount = 0;

    // Settings for new flow rows.
    int32_t waitDelayMs = 500;
    uint32_t gotoTarget = 1;
    int32_t loopCountSetting = 1;
    uint8_t ifCompareNotEqual = 0;
    uint8_t ifActionGoto = 0;
    int32_t ifGotoTarget = 1;
    uint8_t ifMask = 0;
};

// Control-line bits in the order the dialogs show their boxes (SLCTN IN, INIT, AUTO FD, STROBE).
inline constexpr std::array<uint8_t, 4> kControlBoxBits{kSlctnIn, kInit, kAutoFd, kStrobe};

// before = the start row's lines; after = before with every flip-row line toggled.
inline void deriveSendControl(MainState& state)
{
    uint8_t before = 0;
    uint8_t flips = 0;
    for (size_t i = 0; i < kControlBoxBits.size(); ++i) {
        if (state.sendStartBoxes[i])
            before |= kControlBoxBits[i];
        if (state.sendFlipBoxes[i])
            flips |= kControlBoxBits[i];
    }
    state.sendControlBefore = before;
    state.sendControlAfter = before ^ flips;
}
