// The window manager: z-order and activation of top-level windows, the
// focus and the alarm. Where the windows stand is placement.h's; how the
// screen is made of them, compositor.h's.
#pragma once

#include <vector>

#include "display/input_event.h"
#include "display/screen.h"
#include "os2/windows.h"

namespace platform::pm {

// Called by the window table.
void WindowCreated(HWND hwnd);
void WindowDestroyed(HWND hwnd);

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

}  // namespace platform::pm
