// The table of the keys that the platform acts on.
#include "pm/desktop_keys.h"

#include <array>
#include <cctype>

namespace platform::pm {
namespace {

using enum KeyPlace;
using enum KeyAction;
// Turns a WM_CHAR message into a KeyPress and looks that up in a constant table. KeyPressOf
// unpacks the message, FindKey walks the rows of one place in table order, and KeyMatches tests a
// single row: first the virtual key or character, then the three shift states. The caller names
// the place, so one key can have several meanings: Escape cancels in a dialog but puts the window
// list away.
constexpr Held No = Held::No, Yes = Held::Yes, Any = Held::Either;

// The order matters within a place: the first row that matches wins
// (Ctrl+Alt+Esc is Ctrl+Esc).
constexpr std::array kRows = std::to_array<KeyRow>({
    // The desktop's own: they reach no window.
    {"F6", Desktop, NextWindow, VK_F6, 0, Any, No, No,
     "moves to the next window: the dialog, a message box, a session window"},
    {"Ctrl+Esc", Desktop, OpenWindowList, VK_ESC, 0, Any, Yes, Any, "opens the window list"},
    {"F12", Desktop, OpenWindowList, VK_F12, 0, No, No, No, "opens the window list"},
    {"Alt+F10", Desktop, Maximise, VK_F10, 0, No, No, Yes,
     "maximises a session's window over the desktop"},
    {"Alt+F5", Desktop, Restore, VK_F5, 0, No, No, Yes,
     "restores a session's window to 80 x 25 beside the dialog"},
    {"Alt+Esc", Desktop, NextProgram, VK_ESC, 0, Any, Any, Yes,
     "switches to the next program in the window list"},
    {"Ctrl+C", OutsideSessions, Quit, 0, 'c', No, Yes, No,
     "ends the launcher; in a session it is the program's"},

    // A session's window keeps these from its program.
    {"Shift+PageUp", SessionWindow, ScrollBack, VK_PAGEUP, 0, Yes, No, No,
     "scrolls the view back by a page"},
    {"Shift+PageDown", SessionWindow, ScrollForward, VK_PAGEDOWN, 0, Yes, No, No,
     "scrolls the view forward by a page"},
    {"Ctrl+Insert", SessionWindow, MarkMode, VK_INSERT, 0, No, Yes, No,
     "mark mode: selects text with the keyboard"},
    {"Ctrl+Shift+C", SessionWindow, CopySelection, 0, 'c', Yes, Yes, No,
     "on the X desktop: copies the mouse's selection to the clipboard"},
    {"Shift+Insert", Typing, PasteCopied, VK_INSERT, 0, Yes, No, No,
     "pastes the text copied last (a key like any other while nothing is copied)"},

    // The X desktop's paste keys, besides Shift+Insert.
    {"Ctrl+V", FieldPasteApart, PasteClipboard, 0, 'v', No, Yes, No,
     "on the X desktop: pastes the clipboard into an entry field"},
    {"Ctrl+Shift+V", SessionPasteApart, PasteClipboard, 0, 'v', Yes, Yes, No,
     "on the X desktop: pastes the clipboard into a session's window"},

    // A dialog's keyboard interface.
    {"Tab", Dialog, NextTabStop, VK_TAB, 0, No, Any, Any, "next tab stop"},
    {"Shift+Tab", Dialog, PreviousTabStop, VK_TAB, 0, Yes, Any, Any, "previous tab stop"},
    {"Shift+Tab", Dialog, PreviousTabStop, VK_BACKTAB, 0, Any, Any, Any, "previous tab stop"},
    {"Right", Dialog, NextInGroup, VK_RIGHT, 0, Any, Any, Any, "next item of the group"},
    {"Down", Dialog, NextInGroup, VK_DOWN, 0, Any, Any, Any, "next item of the group"},
    {"Left", Dialog, PreviousInGroup, VK_LEFT, 0, Any, Any, Any, "previous item of the group"},
    {"Up", Dialog, PreviousInGroup, VK_UP, 0, Any, Any, Any, "previous item of the group"},
    {"Escape", Dialog, Cancel, VK_ESC, 0, Any, Any, Any,
     "the dialog's cancel command (the launcher's Clear)"},
    {"Alt+letter", Dialog, Mnemonic, 0, 0, Any, No, Any,
     "presses the item whose underlined letter it is (the plain letter outside an entry field)"},

    // The window list.
    {"Up", WindowList, ChoosePrevious, VK_UP, 0, Any, Any, Any, "chooses the entry above"},
    {"Down", WindowList, ChooseNext, VK_DOWN, 0, Any, Any, Any, "chooses the entry below"},
    {"Home", WindowList, ChooseFirst, VK_HOME, 0, Any, Any, Any, "chooses the first entry"},
    {"End", WindowList, ChooseLast, VK_END, 0, Any, Any, Any, "chooses the last entry"},
    {"Enter", WindowList, SwitchToChosen, VK_NEWLINE, 0, Any, Any, Any,
     "switches to the chosen entry"},
    {"Enter", WindowList, SwitchToChosen, VK_ENTER, 0, Any, Any, Any,
     "switches to the chosen entry"},
    {"Delete", WindowList, CloseChosen, VK_DELETE, 0, Any, Any, Any,
     "closes the chosen entry's program"},
    {"Escape", WindowList, PutAway, VK_ESC, 0, Any, Any, Any, "puts the list away"},
});

// Either accepts both states. Otherwise the wanted state must equal the actual one: Held::No with
// the key down compares false with true and fails.
bool HeldMatches(Held held, bool down) {
  return held == Held::Either || (held == Held::Yes) == down;
}

}  // namespace

// The span views a static array, so it and pointers to its rows stay valid as long as the program
// runs.
std::span<const KeyRow> KeyTable() { return kRows; }

// The flags in the low half of mp1 say which parts of mp2 count: the character in its low half,
// the virtual key in its high half. A part whose flag is missing stays 0, which KeyMatches takes
// as absent.
KeyPress KeyPressOf(MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  KeyPress press;
  if ((flags & KC_VIRTUALKEY) != 0) press.vk = SHORT2FROMMP(mp2);
  // Only the low byte is kept. It can be negative where char is signed, which is why KeyMatches
  // casts to unsigned char before calling the ctype functions.
  if ((flags & KC_CHAR) != 0) press.ch = static_cast<char>(SHORT1FROMMP(mp2) & 0xff);
  press.shift = (flags & KC_SHIFT) != 0;
  press.ctrl = (flags & KC_CTRL) != 0;
  press.alt = (flags & KC_ALT) != 0;
  return press;
}

// A row with a virtual key ignores the character. A character row compares in lower case, so 'C'
// typed with Ctrl and Shift matches a row whose character is 'c'; row characters must therefore be
// written in lower case. With both vk and ch 0, as in the Alt+letter row, any letter or digit
// matches, and since that row leaves Alt open, a plain 'a' matches too.
bool KeyMatches(const KeyRow& row, const KeyPress& press) {
  if (row.vk != 0) {
    if (press.vk != row.vk) return false;
  } else if (press.ch == 0) {
    return false;
  } else if (row.ch != 0 ? std::tolower(static_cast<unsigned char>(press.ch)) != row.ch
                         : std::isalnum(static_cast<unsigned char>(press.ch)) == 0) {
    return false;
  }
  return HeldMatches(row.shift, press.shift) && HeldMatches(row.ctrl, press.ctrl) &&
         HeldMatches(row.alt, press.alt);
}

// Returns a pointer into the table, or nullptr when no row fits. Shift+Tab in a dialog fails the
// Tab row, which wants Shift up, and stops at the next one; Shift+F12 on the desktop matches
// nothing.
const KeyRow* FindKey(KeyPlace place, const KeyPress& press) {
  for (const KeyRow& row : kRows)
    if (row.place == place && KeyMatches(row, press)) return &row;
  return nullptr;
}

}  // namespace platform::pm
