#include "sessions/text_selection.h"

#include <algorithm>

#include "sessions/terminal_emulator.h"

namespace platform::sessions {

bool TextSelection::Contains(int x, long long line) const {
  if (!active_) return false;
  TextPlace at{line, x};
  return First() <= at && at <= Last();
}

std::string TextSelection::Text(const TerminalEmulator& terminal, long long scrolledOff) const {
  if (!active_) return std::string();
  TextPlace first = First(), last = Last();
  // The session's rows of the two ends (negative in the scrollback), read
  // as a view scrolled back far enough to show the first one.
  long long firstRow = first.line - scrolledOff, lastRow = last.line - scrolledOff;
  long long oldest = -static_cast<long long>(terminal.ScrollbackLines());
  if (lastRow < oldest) return std::string();
  if (firstRow < oldest) {
    first = TextPlace{scrolledOff + oldest, 0};
    firstRow = oldest;
  }
  // The left half of a wide character whose right half starts it.
  int back = static_cast<int>(std::max<long long>(0, -firstRow));
  int firstX = first.x;
  if (firstX > 0 && terminal.CellAt(firstX, static_cast<int>(firstRow + back), back).wideTail)
    --firstX;
  return terminal.TextOf(firstX, static_cast<int>(firstRow + back), last.x,
                         static_cast<int>(lastRow + back), back);
}

}  // namespace platform::sessions
