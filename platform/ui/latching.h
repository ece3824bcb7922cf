#pragma once
// Buttons that stay down: pairs where pressing one releases the other.
class QToolButton;

enum class PressedClick {
    StaysDown, // clicking the pressed button leaves it pressed (and its handler runs again)
    Releases,  // clicking the pressed button releases it; both may be up
};

// Call before connecting the buttons' handlers, so a handler sees the final pressed states.
void latchPair(QToolButton* first, QToolButton* second, PressedClick pressedClick);
