// The static control: a text, a group box, or a message box's icon.
#pragma once

#include "os2/windows.h"

namespace platform::controls {

// A static control that shows a message box's icon.
inline constexpr ULONG kSsIcon = 0x0003;

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace platform::controls
