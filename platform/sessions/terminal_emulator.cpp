// The emulation: libvterm's terminal state, in UTF-8, whose callbacks draw
// into the session's screen with the program's pen, and keep the cursor's
// visibility and shape, the mouse reports asked for, the title and the
// bells. Changes are told once a Feed. libvterm's screen layer is not used:
// it moves every cell of the screen for each line that scrolls.
#include "sessions/terminal_emulator.h"

#include <vterm.h>

#include <algorithm>

namespace platform::sessions {
namespace {

uint32_t InkColour(const VTermColor& colour, bool foreground);

GridRect RectOf(const VTermRect& rect) {
  return GridRect{rect.start_row, rect.end_row, rect.start_col, rect.end_col};
}

void SetAttribute(display::Ink& ink, uint8_t attribute, bool on) {
  ink.attributes = on ? ink.attributes | attribute : ink.attributes & ~attribute;
}

}  // namespace

struct EmulatorCallbacks {
  static TerminalEmulator& Of(void* user) { return *static_cast<TerminalEmulator*>(user); }

  static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    TerminalEmulator& emulator = Of(user);
    if (info->chars[0] == 0) return 1;
    // The combining marks that follow the character, as many as a cell keeps.
    char32_t marks[display::kCellCombining] = {};
    int markCount = 0;
    while (markCount < display::kCellCombining && info->chars[markCount + 1] != 0) {
      marks[markCount] = info->chars[markCount + 1];
      ++markCount;
    }
    emulator.FollowText(pos.col, pos.row, info->width);
    emulator.screen_.Shown().Put(pos.col, pos.row, info->chars[0], marks, markCount, info->width,
                                 emulator.pen_);
    emulator.changed_ = true;
    return 1;
  }
  static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
    TerminalEmulator& emulator = Of(user);
    // At the end of a row the cursor stays on its last character until
    // the next one wraps.
    if (pos.col != emulator.nextX_ || pos.row != emulator.nextY_) emulator.rowFilled_ = false;
    emulator.nextX_ = pos.col;
    emulator.nextY_ = pos.row;
    emulator.changed_ = true;
    return 1;
  }
  static int ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
    TerminalEmulator& emulator = Of(user);
    emulator.screen_.Scroll(RectOf(rect), downward, rightward, emulator.pen_);
    if (downward > 0) emulator.scrolled_ = true;
    emulator.changed_ = true;
    return 1;
  }
  static int Erase(VTermRect rect, int, void* user) {
    // A selective erase (DECSED, DECSEL) erases all: cells keep no mark of
    // being protected.
    TerminalEmulator& emulator = Of(user);
    emulator.screen_.Shown().Erase(RectOf(rect), emulator.pen_);
    emulator.changed_ = true;
    return 1;
  }
  static int InitPen(void* user) {
    Of(user).pen_ = display::Ink{};
    return 1;
  }
  static int SetPenAttr(VTermAttr attr, VTermValue* value, void* user) {
    display::Ink& pen = Of(user).pen_;
    switch (attr) {
      case VTERM_ATTR_BOLD:
        SetAttribute(pen, display::kInkBold, value->boolean != 0);
        break;
      case VTERM_ATTR_UNDERLINE:  // single, double or curly
        SetAttribute(pen, display::kInkUnderline, value->number != 0);
        break;
      case VTERM_ATTR_ITALIC:
        SetAttribute(pen, display::kInkItalic, value->boolean != 0);
        break;
      case VTERM_ATTR_BLINK:
        SetAttribute(pen, display::kInkBlink, value->boolean != 0);
        break;
      case VTERM_ATTR_REVERSE:
        SetAttribute(pen, display::kInkReverse, value->boolean != 0);
        break;
      case VTERM_ATTR_STRIKE:
        SetAttribute(pen, display::kInkStrike, value->boolean != 0);
        break;
      case VTERM_ATTR_FONT:
        pen.font = static_cast<uint8_t>(value->number);
        break;
      case VTERM_ATTR_FOREGROUND:
        pen.fg = InkColour(value->color, true);
        break;
      case VTERM_ATTR_BACKGROUND:
        pen.bg = InkColour(value->color, false);
        break;
      default:
        break;
    }
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    TerminalEmulator& emulator = Of(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        emulator.cursorVisible_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        emulator.cursorShape_ = value->number;
        break;
      case VTERM_PROP_CURSORBLINK:
        emulator.cursorBlink_ = value->boolean != 0;
        break;
      case VTERM_PROP_MOUSE:
        emulator.mouseMode_ = value->number;
        return 1;  // nothing to show
      case VTERM_PROP_ALTSCREEN:
        // The state erases the alternate screen as it comes.
        emulator.screen_.ShowAlternate(value->boolean != 0);
        emulator.rowFilled_ = false;
        break;
      case VTERM_PROP_REVERSE:
        emulator.reverseVideo_ = value->boolean != 0;
        break;
      case VTERM_PROP_TITLE:
        emulator.title_ = value->string != nullptr ? value->string : "";
        break;
      default:
        return 1;
    }
    emulator.changed_ = true;
    return 1;
  }
  static int Bell(void* user) {
    ++Of(user).bells_;
    return 1;
  }
  static int Resize(int rows, int cols, VTermPos* delta, void* user) {
    TerminalEmulator& emulator = Of(user);
    VTermPos cursor;
    vterm_state_get_cursorpos(emulator.state_, &cursor);
    delta->row += emulator.screen_.Resize(cols, rows, cursor.row);
    emulator.rowFilled_ = false;
    emulator.changed_ = true;
    return 1;
  }
  static int SetLineInfo(int row, const VTermLineInfo* now, const VTermLineInfo* before,
                         void* user) {
    // A row of double-width characters shows its left half only.
    TerminalEmulator& emulator = Of(user);
    // libvterm asks for the row of a cursor restored below a screen made
    // smaller too, past its own table of rows: refused, it writes nothing.
    if (row < 0 || row >= emulator.screen_.Rows()) return 0;
    if (now->doublewidth && !before->doublewidth) {
      int cols = emulator.screen_.Cols();
      emulator.screen_.Shown().Erase(GridRect{row, row + 1, cols / 2, cols}, emulator.pen_);
      emulator.changed_ = true;
    }
    return 1;
  }
  static void Output(const char* bytes, size_t length, void* user) {
    TerminalEmulator& emulator = Of(user);
    if (emulator.output_) emulator.output_(bytes, length);
  }
};

namespace {

// libvterm 0.1.4 puts the right half of a wide character past the end of a
// row one column wide.
constexpr int kMinColumns = 2;

// libvterm's screen layer is left out; scrollrect does all the moving, so
// moverect is never asked for.
const VTermStateCallbacks kStateCallbacks = {
    EmulatorCallbacks::PutGlyph,    EmulatorCallbacks::MoveCursor,
    EmulatorCallbacks::ScrollRect,  nullptr,
    EmulatorCallbacks::Erase,       EmulatorCallbacks::InitPen,
    EmulatorCallbacks::SetPenAttr,  EmulatorCallbacks::SetTermProp,
    EmulatorCallbacks::Bell,        EmulatorCallbacks::Resize,
    EmulatorCallbacks::SetLineInfo,
};

uint32_t InkColour(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return display::kInkDefault;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return display::kInkRgb | (uint32_t{colour.rgb.red} << 16) | (uint32_t{colour.rgb.green} << 8) |
         colour.rgb.blue;
}

VTermModifier Modifiers(bool shift, bool alt, bool ctrl) {
  int mod = VTERM_MOD_NONE;
  if (shift) mod |= VTERM_MOD_SHIFT;
  if (alt) mod |= VTERM_MOD_ALT;
  if (ctrl) mod |= VTERM_MOD_CTRL;
  return static_cast<VTermModifier>(mod);
}

VTermKey VTermKeyOf(SessionKey key, int number) {
  switch (key) {
    case SessionKey::Enter:
      return VTERM_KEY_ENTER;
    case SessionKey::Tab:
      return VTERM_KEY_TAB;
    case SessionKey::Backspace:
      return VTERM_KEY_BACKSPACE;
    case SessionKey::Escape:
      return VTERM_KEY_ESCAPE;
    case SessionKey::Up:
      return VTERM_KEY_UP;
    case SessionKey::Down:
      return VTERM_KEY_DOWN;
    case SessionKey::Left:
      return VTERM_KEY_LEFT;
    case SessionKey::Right:
      return VTERM_KEY_RIGHT;
    case SessionKey::Insert:
      return VTERM_KEY_INS;
    case SessionKey::Delete:
      return VTERM_KEY_DEL;
    case SessionKey::Home:
      return VTERM_KEY_HOME;
    case SessionKey::End:
      return VTERM_KEY_END;
    case SessionKey::PageUp:
      return VTERM_KEY_PAGEUP;
    case SessionKey::PageDown:
      return VTERM_KEY_PAGEDOWN;
    case SessionKey::Function:
      return number >= 1 && number <= 12 ? static_cast<VTermKey>(VTERM_KEY_FUNCTION(number))
                                         : VTERM_KEY_NONE;
    case SessionKey::None:
      break;
  }
  return VTERM_KEY_NONE;
}

}  // namespace

TerminalEmulator::TerminalEmulator(int cols, int rows, int scrollbackLines)
    : cols_(std::max(kMinColumns, cols)),
      rows_(std::max(1, rows)),
      screen_(cols_, rows_, scrollbackLines) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, EmulatorCallbacks::Output, this);
  state_ = vterm_obtain_state(vt_);
  vterm_state_set_callbacks(state_, &kStateCallbacks, this);
  vterm_state_reset(state_, 1);
  changed_ = false;
}

TerminalEmulator::~TerminalEmulator() { vterm_free(vt_); }

void TerminalEmulator::Changed() {
  if (change_) change_();
}

void TerminalEmulator::FlushChanges() {
  if (!changed_) return;
  changed_ = false;
  Changed();
}

void TerminalEmulator::Feed(const char* bytes, size_t length) {
  std::string_view safe = guard_.Filter(std::string_view(bytes, length));
  if (!safe.empty()) vterm_input_write(vt_, safe.data(), safe.size());
  FlushChanges();
}

void TerminalEmulator::Resize(int cols, int rows) {
  cols = std::max(kMinColumns, cols);
  rows = std::max(1, rows);
  if (cols == cols_ && rows == rows_) return;
  bool smaller = cols < cols_ || rows < rows_;
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows_, cols_);
  if (smaller) {
    VTermPos cursor;
    vterm_state_get_cursorpos(state_, &cursor);
    std::string_view reset = guard_.AfterShrink(cursor.row, cursor.col);
    if (!reset.empty()) vterm_input_write(vt_, reset.data(), reset.size());
  }
  changed_ = true;
  FlushChanges();
}

void TerminalEmulator::FollowText(int x, int y, int width) {
  // libvterm wraps a character that no longer fits its row onto the start
  // of the next one (scrolling if it must) without moving the cursor in
  // between: a character put at the start of the row below anywhere else
  // than the cursor is the text running on.
  bool atCursor = x == nextX_ && y == nextY_;
  bool wrapped = !atCursor && x == 0 && y > 0 && (rowFilled_ || nextX_ + width > cols_) &&
                 (y == nextY_ + 1 || (y == nextY_ && scrolled_));
  // Neither: a combining mark added to a character already put.
  if (!atCursor && !wrapped) return;
  if (wrapped) screen_.Shown().SetWrapEnd(y - 1, rowFilled_ ? textEnd_ : nextX_);
  textEnd_ = x + width;
  rowFilled_ = textEnd_ >= cols_;
  nextX_ = rowFilled_ ? x : textEnd_;
  nextY_ = y;
  scrolled_ = false;
}

display::Cell TerminalEmulator::CellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) {
    display::Cell blank;
    blank.role = display::Role::Inked;
    return blank;
  }
  display::Cell cell = screen_.Shown().At(x, y);
  if (reverseVideo_) cell.ink.attributes ^= display::kInkReverse;
  return cell;
}

display::Cell TerminalEmulator::CellAt(int x, int y, int scrolledBack) const {
  display::Cell cell = screen_.CellAt(x, y - scrolledBack);
  if (reverseVideo_) cell.ink.attributes ^= display::kInkReverse;
  return cell;
}

std::string TerminalEmulator::TextOf(int x0, int y0, int x1, int y1, int scrolledBack) const {
  return screen_.TextOf(x0, y0 - scrolledBack, x1, y1 - scrolledBack);
}

void TerminalEmulator::CursorPosition(int& x, int& y) const {
  VTermPos pos;
  vterm_state_get_cursorpos(state_, &pos);
  x = pos.col;
  y = pos.row;
}

display::CaretShape TerminalEmulator::CursorShape() const {
  switch (cursorShape_) {
    case VTERM_PROP_CURSORSHAPE_BLOCK:
      // A terminal's cursor starts as a blinking block, which is also what
      // a reset (CSI 0 SP q) asks for: the user's own choice stands.
      return cursorBlink_ ? display::CaretShape::Default : display::CaretShape::SteadyBlock;
    case VTERM_PROP_CURSORSHAPE_UNDERLINE:
      return cursorBlink_ ? display::CaretShape::BlinkingUnderline
                          : display::CaretShape::SteadyUnderline;
    case VTERM_PROP_CURSORSHAPE_BAR_LEFT:
      return cursorBlink_ ? display::CaretShape::BlinkingBar : display::CaretShape::SteadyBar;
  }
  return display::CaretShape::Default;
}

void TerminalEmulator::SendMouse(int x, int y, int button, bool pressed, bool shift, bool alt,
                                 bool ctrl) {
  // libvterm would report the mouse even to a program that never asked.
  if (!WantsMouse() || button < 1 || button > 5) return;
  x = std::clamp(x, 0, cols_ - 1);
  y = std::clamp(y, 0, rows_ - 1);
  VTermModifier mod = Modifiers(shift, alt, ctrl);
  vterm_mouse_move(vt_, y, x, mod);
  vterm_mouse_button(vt_, button, pressed, mod);
}

void TerminalEmulator::SendMouseMove(int x, int y, bool shift, bool alt, bool ctrl) {
  if (!WantsMouse()) return;
  x = std::clamp(x, 0, cols_ - 1);
  y = std::clamp(y, 0, rows_ - 1);
  // libvterm reports it by the mode the program set, once a cell.
  vterm_mouse_move(vt_, y, x, Modifiers(shift, alt, ctrl));
}

void TerminalEmulator::SendChar(char32_t ch, bool shift, bool alt, bool ctrl) {
  vterm_keyboard_unichar(vt_, static_cast<uint32_t>(ch), Modifiers(shift, alt, ctrl));
}

void TerminalEmulator::SendKey(SessionKey key, int number, bool shift, bool alt, bool ctrl) {
  VTermKey vtermKey = VTermKeyOf(key, number);
  if (vtermKey != VTERM_KEY_NONE) vterm_keyboard_key(vt_, vtermKey, Modifiers(shift, alt, ctrl));
}

void TerminalEmulator::SendBytes(const char* bytes, size_t length) {
  if (output_ && length > 0) output_(bytes, length);
}

void TerminalEmulator::BeginPaste() { vterm_keyboard_start_paste(vt_); }

void TerminalEmulator::EndPaste() { vterm_keyboard_end_paste(vt_); }

}  // namespace platform::sessions
