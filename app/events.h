#pragma once
// Which control event runs which handler of the window, and the window's keyboard shortcuts.
class TMainForm;

// Every handler runs guarded: an error it raises is shown and the program goes on.
void wireEvents(TMainForm& form);
void addShortcuts(TMainForm& form);
