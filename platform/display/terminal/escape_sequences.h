// Keys that terminals send as escape sequences which the terminal's own
// description may not list (a TERM that does not quite match the terminal
// in use): the common xterm, VT220, rxvt and Linux console forms of the
// cursor, editing and function keys, the keypad in application mode, and
// xterm's and the CSI u forms of keys with modifiers.
#pragma once

#include <string_view>

#include "display/input_event.h"

namespace platform::display::terminal {

struct SequenceKey {
  Key key = Key::None;  // None: not a key we know
  char32_t ch = 0;      // Key::Char: the character
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// `introducer` is '[' (CSI) or 'O' (SS3); `body` the bytes after it, up to
// and including the final byte ("1~", "H", "1;2D", "17~", "2P", "[A").
SequenceKey DecodeSequence(char introducer, std::string_view body);

// True for the byte that ends a CSI sequence.
constexpr bool IsFinalByte(unsigned ch) { return ch >= 0x40 && ch <= 0x7e; }

}  // namespace platform::display::terminal
