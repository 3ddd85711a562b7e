// Top-level windows on a display that shows each of them apart (a
// graphical desktop's): the display learns of every top-level window of
// the thread that composes, where it asks to stand, its title, owner and
// kind, and which one is active; the desktop's own window manager does the
// rest. The windows' contents are the compositor's.
#pragma once

#include <vector>

#include "display/display.h"
#include "os2/windows.h"
#include "pm/window.h"

namespace platform::pm {

// What the display keeps of a top-level window, from its record; `desktop`
// is the desktop's size in the display's units.
display::TopLevel DescribeTopLevel(const Window& w, display::Size desktop);

// Brings the display up to date: windows made or changed since the last
// call, windows gone, and the active window. Returns the visible top-level
// windows, bottom first, for the compositor to paint.
std::vector<Window*> SyncTopLevels(display::Display& display);

// The desktop made `topLevel` the active window: nothing to ask the
// display for.
void NoteDesktopActivation(HWND topLevel);

}  // namespace platform::pm
