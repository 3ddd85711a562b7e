// Composition of the screen, also on request from other threads.
#pragma once

namespace platform::pm {

// From any thread: the screen must be composed again (the window list
// changed, for instance). Wakes the thread that shows the windows.
void RequestRedraw();

}  // namespace platform::pm
