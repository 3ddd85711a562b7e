// What the terminal shows now, kept small: 16 bits for each cell that says
// all of it in them (a character of Latin-1 and the box-drawing block, the
// role, the mnemonic mark, the wide-character tail), a 32-bit word beside
// it for a cell with any other character, and the whole cell beside that
// only for the few cells that carry more (colours of their own, combining
// marks). The display compares the next screen with it cell by cell and
// writes only what differs.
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
  // The 32-bit word of a cell whose 16 bits point at it.
  uint32_t WordAt(int y, uint16_t small) const;

  int cols_ = 0;
  int rows_ = 0;
  std::vector<uint16_t> smalls_;    // row by row
  std::vector<uint32_t> rowWords_;  // where each row's words start in words_
  std::vector<uint32_t> words_;     // the cells 16 bits cannot hold, row by row
  std::vector<Cell> whole_;         // the cells a word cannot hold, by the number in their word
};

}  // namespace platform::display::terminal
