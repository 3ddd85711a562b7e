// Input as the display delivers it, before the window manager turns it into
// messages.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class Key : uint8_t {
  None,
  Char,  // text holds the character's bytes (UTF-8 in a UTF-8 terminal)
  Tab,
  BackTab,
  Enter,
  Escape,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// The function key F<number> (1..12); Key::None for another number.
constexpr Key FunctionKey(int number) {
  if (number < 1 || number > 12) return Key::None;
  return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
}
// The number of a function key (F5: 5), or 0 for another key.
constexpr int FunctionNumber(Key key) {
  if (key < Key::F1 || key > Key::F12) return 0;
  return static_cast<int>(key) - static_cast<int>(Key::F1) + 1;
}

struct InputEvent {
  // MouseClick is the press of a button, MouseRelease its release;
  // MouseWheel a turn of the wheel by one notch.
  enum class Kind : uint8_t { Key, MouseClick, MouseRelease, MouseWheel, Resize };
  Kind kind = Kind::Key;
  Key key = Key::None;
  std::string text;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  // A character of pasted text: it goes into an entry field as text and
  // never acts as a key of the dialog.
  bool paste = false;
  // The mouse: the cell's column and row, top-left origin; shift, alt and
  // ctrl as the terminal reported them with the event.
  int x = 0;
  int y = 0;
  // MouseClick and MouseRelease: 1 the first button (left), 2 the second
  // (right), 3 the third (middle).
  int button = 1;
  // MouseWheel: -1 turned away from the user (up), 1 towards (down).
  int wheel = 0;
};

}  // namespace platform
