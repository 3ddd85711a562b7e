// Where a top-level window stands, as the window manager keeps it: its
// anchor or centring, its restored size, whether it is maximised, and
// which window comes first for the activation.
#pragma once

#include "os2/windows.h"

namespace platform::pm {

// Where a top-level window stands (false for any other window): centred
// on the desktop, or `x` columns from its left and `bottom` rows above its
// bottom, moved only as far as needed to be fully visible.
bool CentreWindow(HWND top);
bool AnchorWindow(HWND top, int x, int bottom);
// The size a sizable frame (FCF_SIZEBORDER) takes when it is not
// maximised, made smaller where the desktop is smaller.
bool SetRestoredSize(HWND top, int cx, int cy);
// A sizable top-level frame fills the desktop (`maximise`) or takes its
// restored size again; it learns its new size at once. False for any
// other window, and for a full-screen one.
bool MaximiseWindow(HWND top, bool maximise);
// When the active window goes, `top` comes before the other windows for
// the activation while it is visible (a message box: closing one box
// hands the focus to the box beneath it).
bool SetFirstForActivation(HWND top);

}  // namespace platform::pm
