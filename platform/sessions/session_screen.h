// A session's screen as its program drew it: the primary grid with the
// lines that scrolled off its top, and the alternate grid that full-screen
// programs draw on meanwhile, the primary one keeping its content. Lines
// are numbered from the shown screen's top: 0..Rows()-1 the screen, -1
// the newest line of the scrollback, -ScrollbackLines() the oldest.
#pragma once

#include <memory>
#include <string>

#include "display/screen.h"
#include "sessions/scrollback.h"
#include "sessions/session_grid.h"

namespace platform::sessions {

class SessionScreen {
 public:
  SessionScreen(int cols, int rows, int scrollbackLimit = kScrollbackLines);

  int Cols() const { return primary_.Cols(); }
  int Rows() const { return primary_.Rows(); }

  // The grid that the program draws on and that is shown.
  SessionGrid& Shown() { return alternate_ ? *alternate_ : primary_; }
  const SessionGrid& Shown() const { return alternate_ ? *alternate_ : primary_; }
  bool AlternateShown() const { return alternate_ != nullptr; }
  // The alternate screen comes blank, and goes with what it showed.
  void ShowAlternate(bool on);

  // As SessionGrid's, on the shown grid; lines leave the primary one's
  // top into the scrollback.
  void Scroll(GridRect rect, int down, int right, const display::Ink& ink);
  // Both grids take the size; `cursorRow` is the shown grid's. Gives the
  // rows that the shown grid's content moved down (negative: up).
  int Resize(int cols, int rows, int cursorRow);

  // The lines a view can scroll back to: none while the alternate screen
  // is shown.
  int ScrollbackLines() const { return alternate_ ? 0 : scrollback_.Count(); }
  const Scrollback& History() const { return scrollback_; }
  // The cell at column x of line `row` (a blank outside).
  display::Cell CellAt(int x, int row) const;
  // The text from cell (x0, row0) up to and including cell (x1, row1), in
  // reading order, as UTF-8 with the combining marks: the blanks that end
  // a line are dropped, and lines are joined with "\n" except where a line
  // ran on into the next.
  std::string TextOf(int x0, int row0, int x1, int row1) const;

 private:
  // The columns of line `row` that hold its text, and whether it wrapped.
  int TextEnd(int row, bool& wrapped) const;

  SessionGrid primary_;
  std::unique_ptr<SessionGrid> alternate_;
  Scrollback scrollback_;
};

}  // namespace platform::sessions
