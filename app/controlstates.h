#pragma once
// Which controls are enabled and pressed in each mode and run state, set in one place.
class MainWindowControls;

enum class WindowMode { Manual, Programming };

// Sets every enabled and pressed state that the mode and the run decide, and the mode and run panels of the
// status bar. A run goes only in programming mode.
void showControlStates(MainWindowControls& controls, WindowMode mode, bool running);
