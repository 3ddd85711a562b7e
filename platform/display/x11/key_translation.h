// Keys as the X keyboard gives them (a keysym, the modifiers, and the text
// the input method made of them) turned into the display's key events.
#pragma once

#include <string_view>

#include "display/input_event.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// The key event of a key press; false for a key that makes none (a
// modifier alone, a key the display does not know). Characters come as
// Key::Char with their UTF-8 text; Ctrl with a letter as the plain
// lower-case letter with ctrl set (as the terminal delivers it), Ctrl+Space
// as " " with ctrl.
bool TranslateKey(KeySym sym, unsigned state, std::string_view text, InputEvent& out);

// Shift+Insert and Ctrl+V: they paste the desktop's clipboard. In a text
// session's window (`grid`) Ctrl+V is the program's key, and Ctrl+Shift+V
// pastes instead, as in a terminal emulator.
bool IsPasteKey(KeySym sym, unsigned state, bool grid = false);

}  // namespace platform::display::x11
