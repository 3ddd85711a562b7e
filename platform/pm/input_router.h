// Turns the display's input into messages: keys to the focus window as
// WM_CHAR, mouse buttons and the wheel to the window under the pointer; F6 and resizes are the
// window manager's own.
#pragma once

#include <string>

#include "os2/windows.h"

namespace platform::pm {

// The platform's own message for a turn of the mouse wheel, sent like
// WM_BUTTON1DOWN to the window under the pointer: mp1 the point in the
// window, mp2 the notches turned (-1 away from the user, 1 towards) in its
// low word and the KC_ shift flags in its high word.
inline constexpr ULONG kWheelMessage = 0x0f10;

// Reads what the display has ready and gives the next input message, or
// false when there is none.
bool NextInputMessage(QMSG& out);
// The character bytes of the input message last returned.
std::string TakeInputKeyText();
// The bytes of the character whose WM_CHAR is being dispatched (empty for a
// WM_CHAR that did not come from the display).
const std::string& DispatchedKeyText();

}  // namespace platform::pm
