// One line of a session's screen kept compactly once it has scrolled off
// the top: its characters up to the last one that shows (a byte a cell
// when they are all Latin-1, four bytes otherwise), its inks as runs (none
// for a line all in the default ink) and its rare combining marks apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/screen.h"

namespace platform::sessions {

class PackedLine {
 public:
  // Keeps cells[0..count) up to the last cell that is not a plain blank;
  // `wrapEnd` as WrapEnd() gives it. Reuses the storage it already holds.
  void Pack(const display::Cell* cells, int count, int wrapEnd);

  // The cells kept: every cell beyond is a blank of the default ink.
  int Length() const { return length_; }
  // The cell at column x (Role::Inked).
  display::Cell CellAt(int x) const;
  // Writes the line into cells[0..count), blanks beyond what is kept.
  void Unpack(display::Cell* cells, int count) const;
  // The column where the line's text ends when the program's text ran on
  // into the next line (the line wrapped); 0 when it did not.
  int WrapEnd() const { return wrapEnd_; }
  // The heap memory the line holds, in bytes.
  size_t HeapBytes() const;

 private:
  // The ink of the cells from `column` up to the next run's.
  struct InkRun {
    int column;
    display::Ink ink;
  };
  struct Marks {
    int column;
    char32_t combining[display::kCellCombining];
  };

  char32_t CharAt(int x) const;
  display::Ink InkAt(int x) const;

  std::string text_;  // length_ bytes, or length_ char32_t when wide_
  std::vector<InkRun> runs_;
  std::vector<Marks> marks_;
  int length_ = 0;
  int wrapEnd_ = 0;
  bool wide_ = false;
};

}  // namespace platform::sessions
