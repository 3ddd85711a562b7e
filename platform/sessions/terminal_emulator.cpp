// The emulation: libvterm's screen layer with the alternate screen on, in
// UTF-8; its callbacks keep the cursor's visibility and shape, the mouse
// reports asked for, the title and the bells, and report every change.
#include "sessions/terminal_emulator.h"

#include <vterm.h>

#include <algorithm>

namespace platform::sessions {

struct EmulatorCallbacks {
  static TerminalEmulator& Of(void* user) { return *static_cast<TerminalEmulator*>(user); }

  static int Damage(VTermRect, void* user) {
    Of(user).Changed();
    return 1;
  }
  static int MoveRect(VTermRect, VTermRect, void* user) {
    Of(user).Changed();
    return 1;
  }
  static int MoveCursor(VTermPos, VTermPos, int, void* user) {
    Of(user).Changed();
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
        emulator.altScreen_ = value->boolean != 0;
        break;
      case VTERM_PROP_TITLE:
        emulator.title_ = value->string != nullptr ? value->string : "";
        break;
      default:
        return 1;
    }
    emulator.Changed();
    return 1;
  }
  static int Bell(void* user) {
    ++Of(user).bells_;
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

const VTermScreenCallbacks kScreenCallbacks = {
    EmulatorCallbacks::Damage,
    EmulatorCallbacks::MoveRect,
    EmulatorCallbacks::MoveCursor,
    EmulatorCallbacks::SetTermProp,
    EmulatorCallbacks::Bell,
    nullptr,
    nullptr,
    nullptr,
};

uint32_t InkColour(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return kInkDefault;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kInkRgb | (uint32_t{colour.rgb.red} << 16) | (uint32_t{colour.rgb.green} << 8) |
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

TerminalEmulator::TerminalEmulator(int cols, int rows)
    : cols_(std::max(kMinColumns, cols)), rows_(std::max(1, rows)) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, EmulatorCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

TerminalEmulator::~TerminalEmulator() { vterm_free(vt_); }

void TerminalEmulator::Changed() {
  if (change_) change_();
}

void TerminalEmulator::Feed(const char* bytes, size_t length) {
  std::string_view safe = guard_.Filter(std::string_view(bytes, length));
  if (!safe.empty()) vterm_input_write(vt_, safe.data(), safe.size());
  vterm_screen_flush_damage(screen_);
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
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    std::string_view reset = guard_.AfterShrink(cursor.row, cursor.col);
    if (!reset.empty()) vterm_input_write(vt_, reset.data(), reset.size());
  }
  vterm_screen_flush_damage(screen_);
  Changed();
}

Cell TerminalEmulator::CellAt(int x, int y) const {
  Cell out;
  out.role = Role::Session;
  VTermScreenCell cell;
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_ ||
      !vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell))
    return out;
  // The cell after a wide character holds no character of its own.
  VTermScreenCell before;
  bool rightHalf =
      x > 0 && vterm_screen_get_cell(screen_, VTermPos{y, x - 1}, &before) && before.width == 2;
  out.ch = !rightHalf && cell.chars[0] != 0 ? cell.chars[0] : U' ';
  out.wideTail = rightHalf;
  out.ink.fg = InkColour(cell.fg, true);
  out.ink.bg = InkColour(cell.bg, false);
  if (cell.attrs.bold) out.ink.attributes |= kInkBold;
  if (cell.attrs.underline) out.ink.attributes |= kInkUnderline;
  if (cell.attrs.reverse) out.ink.attributes |= kInkReverse;
  if (cell.attrs.italic) out.ink.attributes |= kInkItalic;
  if (cell.attrs.blink) out.ink.attributes |= kInkBlink;
  return out;
}

void TerminalEmulator::CursorPosition(int& x, int& y) const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  x = pos.col;
  y = pos.row;
}

CaretShape TerminalEmulator::CursorShape() const {
  switch (cursorShape_) {
    case VTERM_PROP_CURSORSHAPE_BLOCK:
      // A terminal's cursor starts as a blinking block, which is also what
      // a reset (CSI 0 SP q) asks for: the user's own choice stands.
      return cursorBlink_ ? CaretShape::Default : CaretShape::SteadyBlock;
    case VTERM_PROP_CURSORSHAPE_UNDERLINE:
      return cursorBlink_ ? CaretShape::BlinkingUnderline : CaretShape::SteadyUnderline;
    case VTERM_PROP_CURSORSHAPE_BAR_LEFT:
      return cursorBlink_ ? CaretShape::BlinkingBar : CaretShape::SteadyBar;
  }
  return CaretShape::Default;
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

void TerminalEmulator::SendChar(char32_t ch, bool shift, bool alt, bool ctrl) {
  vterm_keyboard_unichar(vt_, static_cast<uint32_t>(ch), Modifiers(shift, alt, ctrl));
}

void TerminalEmulator::SendKey(SessionKey key, int number, bool shift, bool alt, bool ctrl) {
  VTermKey vtermKey = VTermKeyOf(key, number);
  if (vtermKey != VTERM_KEY_NONE) vterm_keyboard_key(vt_, vtermKey, Modifiers(shift, alt, ctrl));
}

}  // namespace platform::sessions
