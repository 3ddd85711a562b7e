// What every control does by default, and the mnemonic of a text.
#pragma once

#include "os2/windows.h"

namespace platform::controls {

// What every control does with the messages it leaves alone: keeps its
// text, and hands keys it does not use to its owner (the dialog).
MRESULT DefControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The letter that "~" marks in `text`, or 0.
char MnemonicOf(const char* text);

}  // namespace platform::controls
