// Composition of the screen, also on request from other threads.
#pragma once

namespace platform::pm {

// From any thread: the screen must be composed again (the window list
// changed, for instance). Wakes the thread that shows the windows.
void RequestRedraw();

// True while the screen is too small for the windows and shows the notice
// in their place: no input reaches a window the user cannot see.
bool ScreenTooSmall();

}  // namespace platform::pm
