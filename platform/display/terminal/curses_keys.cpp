// Reads ncurses input without blocking (the window is in nodelay mode): a
// character, a function key, or a press of the first mouse button; other
// mouse events are skipped.
#include "display/terminal/curses_keys.h"

#include <curses.h>

namespace platform::terminal {

namespace {

constexpr mmask_t kClick = BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED;

// The click a KEY_MOUSE stands for, or None for any other mouse event.
RawKey ReadMouse() {
  MEVENT event = {};
  if (getmouse(&event) != OK || !(event.bstate & kClick)) return {};
  RawKey raw;
  raw.kind = RawKey::Kind::Click;
  raw.x = event.x;
  raw.y = event.y;
  return raw;
}

}  // namespace

RawKey CursesKeySource::Next() {
  for (;;) {
    wint_t ch = 0;
    int status = get_wch(&ch);
    if (status == ERR) return {};
    RawKey raw;
    raw.value = static_cast<uint32_t>(ch);
    if (status != KEY_CODE_YES) {
      raw.kind = RawKey::Kind::Char;
      return raw;
    }
    if (ch != KEY_MOUSE) {
      raw.kind = RawKey::Kind::Code;
      return raw;
    }
    RawKey click = ReadMouse();
    if (click.kind != RawKey::Kind::None) return click;
  }
}

}  // namespace platform::terminal
