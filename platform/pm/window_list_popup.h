// The window list as the desktop opens it (Ctrl+Esc): a window over the
// desktop that lists every entry; the arrows choose one, Enter switches to
// it, Delete closes its program, Escape puts the list away.
#pragma once

#include "os2/base.h"

namespace platform::pm {

// Opens the window list over the desktop with the active entry chosen, or
// puts it away when it is open. On the thread that shows the windows.
void ToggleWindowListPopup();
// The window list's window, or NULLHANDLE when it is not open.
HWND WindowListPopup();
// Switches to the entry after the active one that has a window (Alt+Esc).
void SwitchToNextEntry();
// Sizes the open window list to its entries on a desktop of `cols` x
// `desktopRows` (before the windows are placed).
void FitWindowListPopup(int cols, int desktopRows);

}  // namespace platform::pm
