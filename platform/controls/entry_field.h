// The entry field control: one line of text.
#pragma once

#include "os2/windows.h"

namespace platform::controls {

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace platform::controls
