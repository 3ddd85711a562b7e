// The entry field control: one line of text with a limit in bytes (32
// until EM_SETTEXTLIMIT), edited with the usual keys and scrolled sideways
// so that the caret stays in view. A character typed in a UTF-8 terminal is
// stored as its bytes and is never cut in two. Shift with the moving keys
// (or with a click) selects from an anchor to the caret; what is typed or
// pasted replaces the selection, Backspace and Delete delete it,
// Ctrl+Insert copies it and Shift+Delete cuts it. The selection shows
// while the field has the focus.
#include "controls/entry_field.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "controls/control_base.h"
#include "display/display_registry.h"
#include "display/painter.h"
#include "pm/clipboard.h"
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

// Where the characters stood as the field was last painted: the text and
// its first character shown, where the text starts, the character box, and
// for each character shown the byte offset after it and the right edge it
// reaches. A click finds its character here.
struct Shown {
  std::string text;
  size_t scroll = 0;
  int textX = 0;
  display::Size box{1, 1};
  std::vector<std::pair<size_t, int>> ends;
};

// Byte offsets of the text, each at a character's start or at the end.
// The selection runs from the anchor to the caret, either way round;
// nothing is selected while they are the same.
struct FieldState : pm::ControlState {
  size_t limit = kDefaultLimit;
  size_t caret = 0;
  size_t anchor = 0;
  size_t scroll = 0;  // the first character shown
  bool overwrite = false;
  Shown shown;
};

FieldState& StateOf(pm::Window& w) { return *static_cast<FieldState*>(w.control.get()); }

size_t NextChar(const std::string& text, size_t pos) { return pos + text::CharLength(text, pos); }

size_t PrevChar(const std::string& text, size_t pos) { return text::CharStartBefore(text, pos); }

// The selected bytes, [first, last).
struct Range {
  size_t first = 0;
  size_t last = 0;
  bool Empty() const { return first == last; }
  size_t Size() const { return last - first; }
};

Range SelectionOf(const FieldState& s) {
  return {std::min(s.anchor, s.caret), std::max(s.anchor, s.caret)};
}

// The byte offset of character number `index` (the end for any past it).
size_t OffsetOfChar(const std::string& text, size_t index) {
  size_t pos = 0;
  for (; index > 0 && pos < text.size(); --index) pos = NextChar(text, pos);
  return pos;
}

// The number of characters before the byte offset `pos`.
size_t CharsBefore(const std::string& text, size_t pos) {
  size_t count = 0;
  for (size_t at = 0; at < pos && at < text.size(); at = NextChar(text, at)) ++count;
  return count;
}

// The caret moved or the text changed: the field shows it again. A caret
// before the first character shown scrolls back to it at once; how far
// to scroll forward is worked out when the field is painted, where the
// text is measured.
void CaretMoved(pm::Window& w) {
  FieldState& s = StateOf(w);
  if (s.caret < s.scroll) s.scroll = s.caret;
  pm::Invalidate();
}

// Scrolls forward, a character at a time, until the caret is within the
// `room` the text has.
void KeepCaretInView(pm::Window& w, const display::Painter& painter, int room) {
  FieldState& s = StateOf(w);
  std::string_view text = w.text;
  if (s.caret < s.scroll) s.scroll = s.caret;
  while (s.scroll < s.caret && painter.TextWidth(text.substr(s.scroll, s.caret - s.scroll)) >= room)
    s.scroll = NextChar(w.text, s.scroll);
}

// The right edges of the characters of `text` from `from` on, until one
// reaches `width`, as `measure` measures them.
template <typename Measure>
std::vector<std::pair<size_t, int>> CharEnds(const std::string& text, size_t from, int width,
                                             Measure measure) {
  std::vector<std::pair<size_t, int>> ends;
  for (size_t pos = from; pos < text.size();) {
    pos = NextChar(text, pos);
    int right = measure(std::string_view(text).substr(from, pos - from));
    ends.emplace_back(pos, right);
    if (right >= width) break;
  }
  return ends;
}

void RememberShown(pm::Window& w, const display::Painter& painter, int textX) {
  FieldState& s = StateOf(w);
  s.shown.text = w.text;
  s.shown.scroll = s.scroll;
  s.shown.textX = textX;
  s.shown.box = painter.CharBox();
  s.shown.ends = CharEnds(w.text, s.scroll, painter.Width(),
                          [&](std::string_view piece) { return painter.TextWidth(piece); });
}

// A sunken field with the text half a character box in, centred on the
// field's height, scrolled so that the caret shows.
// The room an ES_MARGIN field's border takes round its text: the 3-D
// border and a unit's gap (none in cells, where the colours show a field).
int MarginOf(const pm::Window& w) {
  int edge = display::CurrentDisplay().EdgeWidth();
  return (w.style & ES_MARGIN) != 0 && edge > 0 ? edge + 1 : 0;
}

// An ES_MARGIN field draws its border round the rectangle it was given,
// which stays the room for its text: the window grows by the margin.
void AddMargin(pm::Window& w) {
  int margin = MarginOf(w);
  w.rect = pm::Rect{w.rect.x - margin, w.rect.y - margin, w.rect.cx + 2 * margin,
                    w.rect.cy + 2 * margin};
}

// The text shown from `x`: in up to three runs while a selection shows
// (before it, the selected characters, after it), each where the one
// before ended.
void PaintText(pm::Window& w, display::Painter& painter, int x, int y, bool focused) {
  FieldState& s = StateOf(w);
  display::Role role = focused ? display::Role::FieldFocused : display::Role::Field;
  std::string_view text = w.text;
  Range selected = SelectionOf(s);
  if (!focused || selected.Empty() || selected.last <= s.scroll) {
    painter.Text(x, y, text.substr(s.scroll), role);
    return;
  }
  size_t first = std::max(selected.first, s.scroll);
  struct Run {
    size_t from, to;
    display::Role role;
  };
  const Run runs[] = {{s.scroll, first, role},
                      {first, selected.last, display::Role::Selection},
                      {selected.last, text.size(), role}};
  for (const Run& run : runs) {
    if (run.from < run.to)
      x += painter.Text(x, y, text.substr(run.from, run.to - run.from), run.role);
  }
}

void Paint(pm::Window& w, display::Painter& painter) {
  bool focused = pm::Focus() == w.hwnd;
  display::Role role = focused ? display::Role::FieldFocused : display::Role::Field;
  FieldState& s = StateOf(w);
  display::Rect whole{0, 0, painter.Width(), painter.Height()};
  display::Size box = painter.CharBox();
  int margin = MarginOf(w);
  int x = margin > 0 ? margin + 1 : box.cx / 2;
  int y = std::max(0, (painter.Height() - box.cy) / 2);
  KeepCaretInView(w, painter, std::max(1, painter.Width() - 2 * x));
  RememberShown(w, painter, x);
  std::string_view text = w.text;
  painter.Fill(whole, role);
  painter.Border(whole, display::Edge::Sunken, role);
  PaintText(w, painter, x, y, focused);
  if (focused) painter.Caret(x + painter.TextWidth(text.substr(s.scroll, s.caret - s.scroll)), y);
}

// Inserts one character (its bytes) in place of the selection, or of the
// character at the caret when overwriting; refused whole, with the alarm,
// when it would not fit the limit.
void Insert(pm::Window& w, const std::string& bytes) {
  FieldState& s = StateOf(w);
  Range replaced = SelectionOf(s);
  if (replaced.Empty() && s.overwrite && s.caret < w.text.size())
    replaced.last = NextChar(w.text, s.caret);
  if (w.text.size() - replaced.Size() + bytes.size() > s.limit) {
    pm::Alarm();
    return;
  }
  w.text.replace(replaced.first, replaced.Size(), bytes);
  s.caret = s.anchor = replaced.first + bytes.size();
  CaretMoved(w);
}

// Deletes the selection; false when there is none.
bool DeleteSelection(pm::Window& w) {
  FieldState& s = StateOf(w);
  Range selected = SelectionOf(s);
  if (selected.Empty()) return false;
  w.text.erase(selected.first, selected.Size());
  s.caret = s.anchor = selected.first;
  return true;
}

// The selected text into the launcher's clipboard (for Shift+Insert) and
// into the display's, where it has one. Nothing selected copies nothing.
void CopySelection(pm::Window& w) {
  Range selected = SelectionOf(StateOf(w));
  if (selected.Empty()) return;
  display::CurrentDisplay().SetClipboard(
      pm::SetClipboardText(w.text.substr(selected.first, selected.Size())));
}

bool IsControlCharacter(const std::string& bytes) {
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  return bytes.size() == 1 && (first < 0x20 || first == 0x7f);
}

// Where a moving key takes the caret; false for any other key.
bool MovedCaret(const std::string& text, size_t caret, USHORT vk, size_t& to) {
  switch (vk) {
    case VK_LEFT:
      to = PrevChar(text, caret);
      return true;
    case VK_RIGHT:
      to = NextChar(text, caret);
      return true;
    case VK_HOME:
      to = 0;
      return true;
    case VK_END:
      to = text.size();
      return true;
    default:
      return false;
  }
}

bool EditKey(pm::Window& w, USHORT vk, bool shift) {
  FieldState& s = StateOf(w);
  if (MovedCaret(w.text, s.caret, vk, s.caret)) {
    if (!shift) s.anchor = s.caret;
    CaretMoved(w);
    return true;
  }
  switch (vk) {
    case VK_INSERT:
      s.overwrite = !s.overwrite;
      break;
    case VK_BACKSPACE: {
      if (DeleteSelection(w)) break;
      size_t from = PrevChar(w.text, s.caret);
      w.text.erase(from, s.caret - from);
      s.caret = s.anchor = from;
      break;
    }
    case VK_DELETE:
      if (shift) CopySelection(w);
      if (DeleteSelection(w)) break;
      w.text.erase(s.caret, NextChar(w.text, s.caret) - s.caret);
      break;
    default:
      return false;
  }
  CaretMoved(w);
  return true;
}

MRESULT OnChar(pm::Window& w, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  if ((flags & (KC_KEYUP | KC_ALT | KC_CTRL | KC_SHIFT)) == KC_CTRL &&
      (flags & KC_VIRTUALKEY) != 0 && SHORT2FROMMP(mp2) == VK_INSERT) {
    CopySelection(w);
    return MRFROMSHORT(TRUE);
  }
  if ((flags & (KC_KEYUP | KC_ALT | KC_CTRL)) == 0) {
    if ((flags & KC_CHAR) != 0) {
      std::string bytes = pm::DispatchedKeyText();
      if (bytes.empty()) bytes.assign(1, static_cast<char>(SHORT1FROMMP(mp2) & 0xff));
      if (!IsControlCharacter(bytes)) {
        Insert(w, bytes);
        return MRFROMSHORT(TRUE);
      }
    } else if ((flags & KC_VIRTUALKEY) != 0 &&
               EditKey(w, SHORT2FROMMP(mp2), (flags & KC_SHIFT) != 0)) {
      return MRFROMSHORT(TRUE);
    }
  }
  return DefControlProc(w.hwnd, WM_CHAR, mp1, mp2);
}

void SetText(pm::Window& w, const char* text) {
  FieldState& s = StateOf(w);
  std::string value = text != nullptr ? text : "";
  w.text = value.substr(0, text::FitUtf8(value, s.limit));
  s.caret = s.anchor = 0;
  s.scroll = 0;
  pm::Invalidate();
}

void SetLimit(pm::Window& w, size_t limit) {
  FieldState& s = StateOf(w);
  s.limit = limit;
  if (w.text.size() > limit) w.text.resize(text::FitUtf8(w.text, limit));
  s.caret = std::min(s.caret, w.text.size());
  s.anchor = std::min(s.anchor, w.text.size());
  CaretMoved(w);
}

// The selection from character `first` to character `last` (the caret at
// `last`), each taken to the end of the text when past it.
void SetSelection(pm::Window& w, size_t first, size_t last) {
  FieldState& s = StateOf(w);
  s.anchor = OffsetOfChar(w.text, first);
  s.caret = OffsetOfChar(w.text, last);
  CaretMoved(w);
}

MRESULT QuerySelection(pm::Window& w) {
  Range selected = SelectionOf(StateOf(w));
  return MRFROM2SHORT(static_cast<USHORT>(CharsBefore(w.text, selected.first)),
                      static_cast<USHORT>(CharsBefore(w.text, selected.last)));
}

// A click puts the caret at the character under the pointer (a wide
// character is hit on either half), as the field was last painted. When
// the text or its scrolling changed since, the characters are taken to be
// as wide as their columns in character boxes of the last paint. With
// `extend` (Shift held) the selection runs from its anchor to there.
void PlaceCaret(pm::Window& w, int x, bool extend) {
  FieldState& s = StateOf(w);
  const Shown& shown = s.shown;
  bool current = shown.text == w.text && shown.scroll == s.scroll;
  std::vector<std::pair<size_t, int>> ends =
      current ? shown.ends
              : CharEnds(w.text, s.scroll, x - shown.textX + 1, [&](std::string_view piece) {
                  return pm::TextColumns(piece) * shown.box.cx;
                });
  size_t pos = s.scroll;
  for (const auto& [end, right] : ends) {
    if (shown.textX + right > x) break;
    pos = end;
  }
  s.caret = pos;
  if (!extend) s.anchor = pos;
  CaretMoved(w);
}

}  // namespace

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return nullptr;
  switch (msg) {
    case WM_CREATE:
      w->control = std::make_unique<FieldState>();
      AddMargin(*w);
      SetText(*w, std::string(w->text).c_str());
      return nullptr;
    case WM_PAINT:
      Paint(*w, *static_cast<display::Painter*>(mp1));
      return nullptr;
    case WM_CHAR:
      return OnChar(*w, mp1, mp2);
    case WM_SETWINDOWPARAMS:
      SetText(*w, static_cast<const char*>(mp1));
      return MRFROMSHORT(TRUE);
    case EM_SETTEXTLIMIT:
      SetLimit(*w, SHORT1FROMMP(mp1));
      return MRFROMSHORT(TRUE);
    case EM_SETSEL:
      SetSelection(*w, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return MRFROMSHORT(TRUE);
    case EM_QUERYSEL:
      return QuerySelection(*w);
    case WM_BUTTON1DOWN:
      pm::SetFocus(hwnd);
      if (pm::Window* again = pm::FindWindow(hwnd))
        PlaceCaret(*again, static_cast<SHORT>(SHORT1FROMMP(mp1)),
                   (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
      return MRFROMSHORT(TRUE);
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_ENTRYFIELD);
    default:
      return DefControlProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform::controls
