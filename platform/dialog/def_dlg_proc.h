// What a dialog does by default.
#pragma once

#include "os2/windows.h"

namespace platform::dialog {

// WinDefDlgProc without the call log.
MRESULT DefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace platform::dialog
