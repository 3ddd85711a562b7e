// Input as the display delivers it, before the window manager turns it into
// messages.
#pragma once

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
  F6,
};

struct InputEvent {
  enum class Kind : uint8_t { Key, MouseClick, Resize };
  Kind kind = Kind::Key;
  Key key = Key::None;
  std::string text;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  // A character of pasted text: it goes into an entry field as text and
  // never acts as a key of the dialog.
  bool paste = false;
  int x = 0;  // MouseClick: cell column and row, top-left origin
  int y = 0;
};

}  // namespace platform
