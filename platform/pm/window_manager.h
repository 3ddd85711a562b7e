// The window manager: z-order and activation of top-level windows, the
// focus, and the composition of the screen from the windows. It talks to
// the display only through the Display interface.
#pragma once

#include <vector>

#include "display/input_event.h"
#include "display/screen.h"
#include "os2/windows.h"

namespace platform::pm {

// Called by the window table.
void WindowCreated(HWND hwnd);
void WindowDestroyed(HWND hwnd);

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
// The full-screen window that owns the screen now (were `except` not
// there), or NULLHANDLE.
HWND FullScreenInFront(HWND except = NULLHANDLE);

void ShowWindow(HWND hwnd, bool show);
bool IsVisible(HWND hwnd);

// Makes a top-level window the active one: on top, its focus restored.
void Activate(HWND topLevel);
HWND ActiveWindow();
// Puts a top-level window on top of the others without activating it.
void BringToTop(HWND topLevel);
// Puts a top-level window beneath all the others.
void SendToBottom(HWND topLevel);
// Puts a top-level window just beneath `above`.
void PlaceBelow(HWND topLevel, HWND above);
// Activates the next visible, enabled top-level window (F6).
void ActivateNext();
// Top-level windows of the calling thread, bottom first.
std::vector<HWND> ZOrder();

HWND Focus();
// Moves the focus (WM_SETFOCUS to the window losing it, then to the one
// gaining it) and activates the top-level window that holds it.
bool SetFocus(HWND hwnd);

// The alarm: rings the display's bell and counts it.
void Alarm();
int AlarmCount();

// The screen column and row of the top-left cell of `hwnd`'s rectangle.
void ScreenOrigin(HWND hwnd, int& x, int& y);
// The window-list entry shown at a cell of the bottom line, or NULLHANDLE.
HSWITCH WindowListEntryAt(int x, int y);
// The top-most window (child before parent) at a screen cell, or NULLHANDLE.
HWND WindowAt(int x, int y);

}  // namespace platform::pm
