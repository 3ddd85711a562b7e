// Composition of the screen from the windows, also on request from other
// threads: where each top-level window shows, what is at a screen cell,
// and the notice for windows that do not fit. It talks to the display only
// through the Display interface.
#pragma once

#include <functional>

#include "os2/windows.h"

namespace platform::pm {

// Something on screen changed: compose again before the loop blocks.
void Invalidate();
// Composes and presents the screen if anything changed since last time.
void ComposeIfDirty();
// Composes and presents the screen now.
void ComposeNow();
// Places the windows for the display's size now (a resize): a window that
// fills the desktop learns its new size (WM_SIZE) before any key that
// follows the resize reaches it.
void LayOut();
// The full-screen window that owns the screen now (were `except` not
// there), or NULLHANDLE.
HWND FullScreenInFront(HWND except = NULLHANDLE);

// The screen column and row of the top-left cell of `hwnd`'s rectangle.
void ScreenOrigin(HWND hwnd, int& x, int& y);
// The window-list entry shown at a cell of the bottom line, or NULLHANDLE.
HSWITCH WindowListEntryAt(int x, int y);
// The top-most window (child before parent) at a screen cell, or NULLHANDLE.
HWND WindowAt(int x, int y);
// On a display that shows windows apart: the window at (x, y) of the
// top-level window `topLevel` (itself where no child is there), or
// NULLHANDLE when it does not show.
HWND WindowAtIn(HWND topLevel, int x, int y);

// From any thread: runs `call` on the thread that shows the windows, at
// once when that is the calling thread (or none shows any yet), else in
// turn with that thread's messages. True when it ran at once.
bool RunOnDisplayThread(std::function<void()> call);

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
