// The cells of one screen of a session, the primary or the alternate one,
// as its program drew them. Its lines are kept in a ring: scrolling the
// whole screen, or a region that starts at its top, turns the ring and
// clears the new lines without moving a cell; other regions swap whole
// lines. Only a region narrower than the screen, or characters inserted or
// deleted in a line, moves cells. Each line knows how far it has been
// drawn on, so that clearing it and keeping it in the scrollback cost
// what it holds, not the screen's width.
#pragma once

#include <vector>

#include "display/screen.h"

namespace platform::sessions {

class Scrollback;

// Rows top..bottom-1 and columns left..right-1.
struct GridRect {
  int top;
  int bottom;
  int left;
  int right;
};

class SessionGrid {
 public:
  SessionGrid(int cols, int rows);

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // The cell at column x, row y, both in range.
  const display::Cell& At(int x, int y) const { return Row(y).cells[static_cast<size_t>(x)]; }
  // Where the text of row y ends when it ran on into the next row (the
  // row wrapped); 0 when it did not.
  int WrapEnd(int y) const { return Row(y).wrapEnd; }
  void SetWrapEnd(int y, int column) {
    if (y >= 0 && y < rows_) Row(y).wrapEnd = column;
  }

  // Puts a character `width` columns wide (0 to 2) at column x of row y in
  // `ink`, with up to kCellCombining combining marks: its right half is a
  // wideTail cell. A wide character that loses one of its halves loses
  // the other too (a blank in its place).
  void Put(int x, int y, char32_t ch, const char32_t* combining, int marks, int width,
           const display::Ink& ink);
  // Blanks the cells of `rect` in `ink`.
  void Erase(GridRect rect, const display::Ink& ink);
  // Moves what `rect` shows `down` rows up and `right` columns left
  // (negative: the other way), as an index, a deletion or an insertion of
  // lines or characters does; what is uncovered is blank in `ink`. Lines
  // that leave the top of a full-width region starting at row 0 go to
  // `scrollback` first, when it is given.
  void Scroll(GridRect rect, int down, int right, const display::Ink& ink, Scrollback* scrollback);
  // Takes the size cols x rows. Fewer rows: the blank rows at the bottom
  // below `keepRow` go first, then rows from the top, into `scrollback`
  // when given (keepRow -1: only blank rows are kept from going). More
  // rows: lines come back from `scrollback` onto the top, and blank rows
  // fill the bottom. Columns are cut or blank-filled on the right. Gives
  // the rows that what stays moved down (negative: up).
  int Resize(int cols, int rows, int keepRow, Scrollback* scrollback);

 private:
  struct Line {
    std::vector<display::Cell> cells;
    int wrapEnd = 0;
    int extent = 0;  // every cell from here on is a blank of the default ink
  };

  Line& Row(int y) {
    int slot = top_ + y;
    return lines_[static_cast<size_t>(slot >= rows_ ? slot - rows_ : slot)];
  }
  const Line& Row(int y) const { return const_cast<SessionGrid*>(this)->Row(y); }

  void ClearRow(int y, const display::Ink& ink);
  // Turns the ring: row y shows what row y + n showed.
  void Turn(int n);
  void ScrollRows(int top, int bottom, int down, const display::Ink& ink);
  void ScrollCells(GridRect rect, int down, int right, const display::Ink& ink);
  // Blanks the other half of a wide character cut at column x of `line`
  // (x is the first column of a stretch about to be written or erased,
  // or the first column after it).
  static void MendWideEdge(Line& line, int x) {
    if (x > 0 && x < static_cast<int>(line.cells.size()) && line.cells[x].wideTail)
      SplitWide(line, x);
  }
  static void SplitWide(Line& line, int x);

  std::vector<Line> lines_;  // the ring
  int top_ = 0;              // the slot of row 0
  int cols_;
  int rows_;
};

}  // namespace platform::sessions
