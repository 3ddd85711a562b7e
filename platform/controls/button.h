// The push button, check box and radio button control.
#pragma once

#include "os2/windows.h"

namespace platform::controls {

// WM_CONTROL notification of a button the user selected.
inline constexpr USHORT kBnClicked = 1;

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace platform::controls
