// Turns the display's input into messages: keys to the focus window as
// WM_CHAR, clicks to the window under the pointer; F6 and resizes are the
// window manager's own.
#pragma once

#include <string>

#include "os2/windows.h"

namespace platform::pm {

// Reads what the display has ready and gives the next input message, or
// false when there is none.
bool NextInputMessage(QMSG& out);
// The character bytes of the input message last returned.
std::string TakeInputKeyText();
// The bytes of the character whose WM_CHAR is being dispatched (empty for a
// WM_CHAR that did not come from the display).
const std::string& DispatchedKeyText();

}  // namespace platform::pm
