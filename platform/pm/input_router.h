// Turns the display's input into messages: keys to the focus window as
// WM_CHAR, mouse buttons and the wheel to the window under the pointer,
// pastes to the window that takes text; the desktop's keys (the window
// list, F6, Ctrl+C outside a session) and resizes are the window
// manager's own.
#pragma once

#include <string>

#include "os2/windows.h"

namespace platform::pm {

// True for a window that takes every key and characters of its own (a
// text session's window): it answers WM_QUERYDLGCODE with no code at all.
// The desktop's Ctrl+C is its program's there; a paste reaches it as it is.
bool TakesEveryKey(HWND hwnd);

// Reads what the display has ready and gives the next input message, or
// false when there is none.
bool NextInputMessage(QMSG& out);
// The character bytes of the input message last returned.
std::string TakeInputKeyText();
// The bytes of the character whose WM_CHAR is being dispatched, or of the
// paste of a kPasteMessage (empty for a message that did not come from the
// display).
const std::string& DispatchedKeyText();

}  // namespace platform::pm
