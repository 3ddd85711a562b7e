// A dialog's items by their ids (no call log).
#pragma once

#include "os2/windows.h"

namespace platform::dialog {

HWND ItemFromId(HWND dialog, ULONG id);

}  // namespace platform::dialog
