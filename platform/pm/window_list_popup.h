// The window list as the desktop opens it (Ctrl+Esc): a window over the
// desktop that lists every entry; the arrows choose one, Enter switches to
// it, Delete closes its program, Escape puts the list away. Opened from a
// text session, it is also the way to send that session's program a key
// that the desktop keeps (the input router's affair).
#pragma once

#include "os2/base.h"

namespace platform::pm {

// Opens the window list over the desktop with the active entry chosen, or
// puts it away when it is open. On the thread that shows the windows.
void ToggleWindowListPopup();
// The window list's window, or NULLHANDLE when it is not open.
HWND WindowListPopup();
// The window that had the focus when the open list was opened (NULLHANDLE
// when none had, or the list is not open).
HWND WindowListOrigin();
// Puts the open list away; the focus goes back where it was.
void CloseWindowListPopup();
// Switches to the entry after the active one that has a window (Alt+Esc).
void SwitchToNextEntry();
// Sizes the open window list to its entries on a desktop of `cols` x
// `desktopRows` (before the windows are placed).
void FitWindowListPopup(int cols, int desktopRows);
// Registers the class of the list's client (when the platform starts).
void RegisterWindowListClass();

}  // namespace platform::pm
