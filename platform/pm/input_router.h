// Turns the display's input into messages: keys to the focus window as
// WM_CHAR, mouse buttons and the wheel to the window under the pointer,
// pastes to the window that takes text; the desktop's keys (the window
// list, F6, Ctrl+C outside a session) and resizes are the window
// manager's own.
#pragma once

#include <string>

#include "os2/windows.h"

namespace platform::pm {

// The platform's own message for a turn of the mouse wheel, sent like
// WM_BUTTON1DOWN to the window under the pointer: mp1 the point in the
// window, mp2 the notches turned (-1 away from the user, 1 towards) in its
// low word and the KC_ shift flags in its high word.
inline constexpr ULONG kWheelMessage = 0x0f10;

// The platform's own message for a paste to a window that takes every key
// (a text session's): the bytes exactly as pasted are DispatchedKeyText(),
// mp1's low word holds kPasteBegins on the first piece of a paste and
// kPasteEnds on the last (a paste in one piece has both). A long paste
// comes in several messages.
inline constexpr ULONG kPasteMessage = 0x0f11;
inline constexpr USHORT kPasteBegins = 1;
inline constexpr USHORT kPasteEnds = 2;

// The platform's own message for a key sent through the window list to a
// window that takes every key: as WM_CHAR, but the window hands it to its
// program even where it keeps the key for itself (a session's Shift+PageUp
// scrolls its view; sent this way, the program gets it).
inline constexpr ULONG kProgramKeyMessage = 0x0f12;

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
