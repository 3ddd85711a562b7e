// The keys that the platform itself acts on, in one table: the desktop's
// (the window list, F6, Alt+Esc...), a session window's own, a dialog's
// keyboard interface and the window list's. The code that handles a key
// finds it here first, so no key is handled without its row, and the
// manual page and the README name every row (a test reads them).
//
// A key is its virtual key (VK_) or, for a character, the character, and
// the shift keys it is pressed with; the first row of a place that
// matches wins.
#pragma once

#include <span>
#include <string_view>

#include "os2/windows.h"

namespace platform::pm {

// Where a key acts.
enum class KeyPlace : unsigned char {
  Desktop,          // anywhere, before any window sees it
  OutsideSessions,  // anywhere but a session's window, which gives it to its program
  SessionWindow,    // a session's window keeps it from its program
  Typing,           // where text is typed: an entry field or a session's window
  Dialog,           // a dialog's keyboard interface (the focused control passed it on)
  WindowList,       // the window list, while it is open
  // On a desktop of windows apart (X), the display itself turns these into
  // a paste of the clipboard before any window sees them: an entry field's
  // or a session window's (Shift+Insert, in Typing, is both).
  FieldPasteApart,
  SessionPasteApart,
};

// What the key does there.
enum class KeyAction : unsigned char {
  NextWindow,
  OpenWindowList,
  Maximise,
  Restore,
  NextProgram,
  Quit,
  ScrollBack,
  ScrollForward,
  MarkMode,
  PasteCopied,
  CopySelection,
  PasteClipboard,
  NextTabStop,
  PreviousTabStop,
  NextInGroup,
  PreviousInGroup,
  Cancel,
  Mnemonic,
  ChoosePrevious,
  ChooseNext,
  ChooseFirst,
  ChooseLast,
  SwitchToChosen,
  CloseChosen,
  PutAway,
};

// Whether a shift key must be held (Yes), must not be (No), or may be.
enum class Held : unsigned char { No, Yes, Either };

struct KeyRow {
  std::string_view name;  // the key as the manual page and the README write it
  KeyPlace place;
  KeyAction action;
  USHORT vk;  // the virtual key; 0 for a character key
  char ch;    // a character key's character; 0 with vk 0: any letter or digit
  Held shift, ctrl, alt;
  std::string_view does;  // what it does, in one line
};

// A key as it was pressed.
struct KeyPress {
  USHORT vk = 0;  // 0: no virtual key
  char ch = 0;    // the character's first byte; 0: no character
  bool shift = false, ctrl = false, alt = false;
};

// Every row, place by place.
std::span<const KeyRow> KeyTable();

// The key of a WM_CHAR message.
KeyPress KeyPressOf(MPARAM mp1, MPARAM mp2);

bool KeyMatches(const KeyRow& row, const KeyPress& press);

// The first row of `place` that `press` matches, or nullptr.
const KeyRow* FindKey(KeyPlace place, const KeyPress& press);

}  // namespace platform::pm
