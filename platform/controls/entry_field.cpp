// The entry field control: one line of text with a limit in bytes (32
// until EM_SETTEXTLIMIT), edited with the usual keys and scrolled sideways
// so that the caret stays in view. A character typed in a UTF-8 terminal is
// stored as its bytes and is never cut in two.
#include "controls/entry_field.h"

#include <string>

#include "controls/control_base.h"
#include "pm/canvas.h"
#include "pm/compositor.h"
#include "pm/input_router.h"
#include "pm/messages.h"
#include "pm/text.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "text/utf8.h"

namespace platform::controls {
namespace {

// The system's limit for a field created without control data.
constexpr size_t kDefaultLimit = 32;

struct FieldState : pm::ControlState {
  size_t limit = kDefaultLimit;
  size_t caret = 0;   // byte offset
  size_t scroll = 0;  // byte offset of the first character shown
  bool overwrite = false;
};

FieldState& StateOf(pm::Window& w) { return *static_cast<FieldState*>(w.control.get()); }

size_t NextChar(const std::string& text, size_t pos) { return pos + text::CharLength(text, pos); }

size_t PrevChar(const std::string& text, size_t pos) { return text::CharStartBefore(text, pos); }

int Columns(const std::string& text, size_t from, size_t to) {
  return pm::TextColumns(std::string_view(text).substr(from, to - from));
}

// Keeps the caret within the visible columns.
void ScrollToCaret(pm::Window& w) {
  FieldState& s = StateOf(w);
  int width = std::max(1, w.rect.cx);
  if (s.caret < s.scroll) s.scroll = s.caret;
  while (s.scroll < s.caret && Columns(w.text, s.scroll, s.caret) >= width)
    s.scroll = NextChar(w.text, s.scroll);
  pm::Invalidate();
}

void Paint(pm::Window& w, pm::Canvas& canvas) {
  bool focused = pm::Focus() == w.hwnd;
  display::Role role = focused ? display::Role::FieldFocused : display::Role::Field;
  FieldState& s = StateOf(w);
  canvas.Fill(role);
  canvas.Text(0, 0, std::string_view(w.text).substr(s.scroll), role);
  if (focused) canvas.SetCaret(Columns(w.text, s.scroll, s.caret), 0);
}

// Inserts one character (its bytes); refused whole, with the alarm, when
// it would not fit the limit.
void Insert(pm::Window& w, const std::string& bytes) {
  FieldState& s = StateOf(w);
  size_t replaced = 0;
  if (s.overwrite && s.caret < w.text.size()) replaced = NextChar(w.text, s.caret) - s.caret;
  if (w.text.size() - replaced + bytes.size() > s.limit) {
    pm::Alarm();
    return;
  }
  w.text.replace(s.caret, replaced, bytes);
  s.caret += bytes.size();
  ScrollToCaret(w);
}

bool IsControlCharacter(const std::string& bytes) {
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  return bytes.size() == 1 && (first < 0x20 || first == 0x7f);
}

bool EditKey(pm::Window& w, USHORT vk) {
  FieldState& s = StateOf(w);
  switch (vk) {
    case VK_LEFT:
      s.caret = PrevChar(w.text, s.caret);
      break;
    case VK_RIGHT:
      s.caret = NextChar(w.text, s.caret);
      break;
    case VK_HOME:
      s.caret = 0;
      break;
    case VK_END:
      s.caret = w.text.size();
      break;
    case VK_INSERT:
      s.overwrite = !s.overwrite;
      break;
    case VK_BACKSPACE: {
      size_t from = PrevChar(w.text, s.caret);
      w.text.erase(from, s.caret - from);
      s.caret = from;
      break;
    }
    case VK_DELETE:
      w.text.erase(s.caret, NextChar(w.text, s.caret) - s.caret);
      break;
    default:
      return false;
  }
  ScrollToCaret(w);
  return true;
}

MRESULT OnChar(pm::Window& w, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  if ((flags & (KC_KEYUP | KC_ALT | KC_CTRL)) == 0) {
    if ((flags & KC_CHAR) != 0) {
      std::string bytes = pm::DispatchedKeyText();
      if (bytes.empty()) bytes.assign(1, static_cast<char>(SHORT1FROMMP(mp2) & 0xff));
      if (!IsControlCharacter(bytes)) {
        Insert(w, bytes);
        return MRFROMSHORT(TRUE);
      }
    } else if ((flags & KC_VIRTUALKEY) != 0 && EditKey(w, SHORT2FROMMP(mp2))) {
      return MRFROMSHORT(TRUE);
    }
  }
  return DefControlProc(w.hwnd, WM_CHAR, mp1, mp2);
}

void SetText(pm::Window& w, const char* text) {
  FieldState& s = StateOf(w);
  std::string value = text != nullptr ? text : "";
  w.text = value.substr(0, text::FitUtf8(value, s.limit));
  s.caret = 0;
  s.scroll = 0;
  pm::Invalidate();
}

void SetLimit(pm::Window& w, size_t limit) {
  FieldState& s = StateOf(w);
  s.limit = limit;
  if (w.text.size() > limit) w.text.resize(text::FitUtf8(w.text, limit));
  if (s.caret > w.text.size()) s.caret = w.text.size();
  ScrollToCaret(w);
}

// A click puts the caret at the character under the pointer (a wide
// character is hit on either of its two cells).
void PlaceCaret(pm::Window& w, int column) {
  FieldState& s = StateOf(w);
  size_t pos = s.scroll;
  while (pos < w.text.size() && Columns(w.text, s.scroll, NextChar(w.text, pos)) <= column)
    pos = NextChar(w.text, pos);
  s.caret = pos;
  ScrollToCaret(w);
}

}  // namespace

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return nullptr;
  switch (msg) {
    case WM_CREATE:
      w->control = std::make_unique<FieldState>();
      SetText(*w, std::string(w->text).c_str());
      return nullptr;
    case WM_PAINT:
      Paint(*w, *static_cast<pm::Canvas*>(mp1));
      return nullptr;
    case WM_CHAR:
      return OnChar(*w, mp1, mp2);
    case WM_SETWINDOWPARAMS:
      SetText(*w, static_cast<const char*>(mp1));
      return MRFROMSHORT(TRUE);
    case EM_SETTEXTLIMIT:
      SetLimit(*w, SHORT1FROMMP(mp1));
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1DOWN:
      pm::SetFocus(hwnd);
      if (pm::Window* again = pm::FindWindow(hwnd)) PlaceCaret(*again, SHORT1FROMMP(mp1));
      return MRFROMSHORT(TRUE);
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_ENTRYFIELD);
    default:
      return DefControlProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform::controls
