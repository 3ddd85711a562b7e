// The two grids, the scrollback, and reading lines across them.
#include "sessions/session_screen.h"

#include <algorithm>
#include <utility>

#include "text/utf8.h"

namespace platform::sessions {
namespace {

bool ShowsNothing(const display::Cell& cell) { return cell.ch == U' ' && cell.combining[0] == 0; }

}  // namespace

SessionScreen::SessionScreen(int cols, int rows, int scrollbackLimit)
    : primary_(cols, rows), scrollback_(scrollbackLimit) {}

void SessionScreen::ShowAlternate(bool on) {
  if (on == AlternateShown()) return;
  alternate_ = on ? std::make_unique<SessionGrid>(Cols(), Rows()) : nullptr;
}

void SessionScreen::Scroll(GridRect rect, int down, int right, const display::Ink& ink) {
  Shown().Scroll(rect, down, right, ink, alternate_ ? nullptr : &scrollback_);
}

int SessionScreen::Resize(int cols, int rows, int cursorRow) {
  if (!alternate_) return primary_.Resize(cols, rows, cursorRow, &scrollback_);
  // The primary screen's cursor is kept by the program's terminal state
  // meanwhile, where it will be again: its lines stay where they are,
  // unless the rows that show anything no longer fit (the top ones go to
  // the scrollback then), and none comes back from the scrollback.
  primary_.Resize(cols, rows, -1, rows < Rows() ? &scrollback_ : nullptr);
  return alternate_->Resize(cols, rows, cursorRow, nullptr);
}

display::Cell SessionScreen::CellAt(int x, int row) const {
  if (row >= 0 && row < Rows() && x >= 0 && x < Cols()) return Shown().At(x, row);
  if (row < 0 && -row <= ScrollbackLines()) return scrollback_.Line(-row).CellAt(x);
  display::Cell blank;
  blank.role = display::Role::Inked;
  return blank;
}

int SessionScreen::TextEnd(int row, bool& wrapped) const {
  int wrapEnd = row >= 0 ? Shown().WrapEnd(row) : scrollback_.Line(-row).WrapEnd();
  wrapped = wrapEnd > 0;
  if (wrapped) return wrapEnd;
  int end = row >= 0 ? Cols() : scrollback_.Line(-row).Length();
  while (end > 0 && ShowsNothing(CellAt(end - 1, row))) --end;
  return end;
}

std::string SessionScreen::TextOf(int x0, int row0, int x1, int row1) const {
  if (std::pair(row1, x1) < std::pair(row0, x0)) {
    std::swap(row0, row1);
    std::swap(x0, x1);
  }
  int firstRow = -ScrollbackLines();
  if (row0 < firstRow) {
    row0 = firstRow;
    x0 = 0;
  }
  if (row1 >= Rows()) {
    row1 = Rows() - 1;
    x1 = Cols() - 1;
  }
  std::string text;
  for (int row = row0; row <= row1; ++row) {
    bool wrapped = false;
    int end = TextEnd(row, wrapped);
    if (row == row1) end = std::min(end, x1 + 1);
    for (int x = row == row0 ? std::max(x0, 0) : 0; x < end; ++x) {
      display::Cell cell = CellAt(x, row);
      if (cell.wideTail) continue;
      text += text::EncodeUtf8(cell.ch);
      for (char32_t mark : cell.combining)
        if (mark != 0) text += text::EncodeUtf8(mark);
    }
    if (row < row1 && !wrapped) text += '\n';
  }
  return text;
}

}  // namespace platform::sessions
