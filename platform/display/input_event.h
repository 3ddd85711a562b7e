// Input as the display delivers it, before the window manager turns it into
// messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::display {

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

// The most bytes one Paste event holds: a longer paste comes in pieces.
inline constexpr size_t kPastePiece = 64 * 1024;

struct InputEvent {
  // MouseClick is the press of a button, MouseRelease its release;
  // MouseMove the mouse moved while a button is held (a display reports
  // no motion while none is); MouseWheel a turn of the wheel by one
  // notch. Paste is pasted text, or a piece of it. On a display that shows
  // windows apart: Close is the desktop's close button (or command) of
  // `window`, Activate the desktop making `window` the active one, and
  // Resize the user giving `window` the size cx x cy.
  enum class Kind : uint8_t {
    Key,
    MouseClick,
    MouseRelease,
    MouseMove,
    MouseWheel,
    Resize,
    Paste,
    Close,
    Activate
  };
  Kind kind = Kind::Key;
  // The top-level window the event belongs to on a display that shows
  // windows apart (its handle); 0 on a display of one screen.
  uint32_t window = 0;
  int cx = 0;
  int cy = 0;
  Key key = Key::None;
  std::string text;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  // Key::Char: a character of pasted text, as the window manager types a
  // paste into an entry field; it never acts as a key of the dialog.
  bool paste = false;
  // Paste: `text` holds the bytes exactly as they were pasted, whole
  // characters, at most kPastePiece of them. A paste longer than that, or
  // one that arrives over several reads, comes in pieces: the first has
  // pasteBegins, the last pasteEnds (a paste in one piece has both).
  bool pasteBegins = false;
  bool pasteEnds = false;
  // Paste: the bytes are UTF-8, else characters of a single-byte code page.
  bool utf8 = true;
  // The mouse: the cell's column and row (on a display that shows windows
  // apart, the pixel within `window`), top-left origin; shift, alt and
  // ctrl as the terminal reported them with the event.
  int x = 0;
  int y = 0;
  // MouseClick and MouseRelease: 1 the first button (left), 2 the second
  // (right), 3 the third (middle).
  int button = 1;
  // MouseMove: the buttons held, kButton1 (left), kButton2 (right) and
  // kButton3 (middle) or-ed together.
  static constexpr int kButton1 = 1;
  static constexpr int kButton2 = 2;
  static constexpr int kButton3 = 4;
  int buttons = 0;
  // MouseWheel: -1 turned away from the user (up), 1 towards (down).
  int wheel = 0;
};

}  // namespace platform::display
