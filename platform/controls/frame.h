// The frame control: the border and title bar of a top-level window.
#pragma once

#include "os2/windows.h"

namespace platform::controls {

MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace platform::controls
