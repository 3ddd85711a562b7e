// Composition of the screen, also on request from other threads.
#pragma once

#include "os2/base.h"

namespace platform::pm {

// From any thread: the screen must be composed again (the window list
// changed, for instance). Wakes the thread that shows the windows.
void RequestRedraw();

// A window of a fixed size that does not fit on the screen (the dialog on
// a small terminal) is hidden, and a notice says so; windows that take
// their size from the screen (sessions) always show. No input reaches a
// window the user cannot see.
// True when the top-level window of `hwnd` is hidden so.
bool WindowHidden(HWND hwnd);
// True when the active window is hidden so: the notice is then over
// everything, and only the desktop's keys act.
bool ActiveWindowHidden();

// The notice's second line: how to reach everything else, and how to end
// the launcher; short enough for a terminal of 40 columns (cut off where
// the terminal is narrower still).
inline constexpr const char* kTooSmallHelp = "F12: running programs \u00b7 Ctrl+C: quit";

}  // namespace platform::pm
