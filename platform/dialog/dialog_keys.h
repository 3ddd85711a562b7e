// The keyboard interface of a dialog: Tab, the arrows in a group, mnemonics.
#pragma once

#include "os2/windows.h"

namespace platform::dialog {

// The item that Tab lands on first: the first tab stop (a radio group's
// checked button).
HWND FirstTabStop(HWND dialog);

// The keyboard interface of a dialog (WinDefDlgProc's WM_CHAR).
MRESULT DialogChar(HWND dialog, MPARAM mp1, MPARAM mp2);

}  // namespace platform::dialog
