// What the terminal shows now, kept small: one 32-bit word for each cell
// (its character, role, mnemonic mark and wide-character tail), and the
// whole cell beside it only for the few cells that carry more (colours of
// their own, combining marks). The display compares the next screen with
// it cell by cell and writes only what differs.
#pragma once

#include <cstdint>
#include <vector>

#include "display/screen.h"

namespace platform::display::terminal {

class ShownCells {
 public:
  int Columns() const { return cols_; }
  int Rows() const { return rows_; }

  // Takes `screen` as what is shown from now on.
  void Record(const Screen& screen);

  // True when the cell at (x, y), inside the record, is shown as `cell`.
  bool Same(int x, int y, const Cell& cell) const;

  // The cell shown at (x, y), inside the record.
  Cell At(int x, int y) const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * cols_ + x; }

  int cols_ = 0;
  int rows_ = 0;
  std::vector<uint32_t> words_;  // row by row
  std::vector<Cell> whole_;      // the cells a word cannot hold, by the number in their word
};

}  // namespace platform::display::terminal
