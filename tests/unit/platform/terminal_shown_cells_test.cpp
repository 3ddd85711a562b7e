// The terminal's record of what it shows: a cell is found the same only
// when every part of it is the same, whether the record keeps it in a word
// or whole, and the record gives back each cell as it was shown.
#include <gtest/gtest.h>

#include <vector>

#include "display/terminal/shown_cells.h"

namespace platform::display::terminal {
namespace {

Cell Plain(char32_t ch, Role role = Role::Window) {
  Cell cell;
  cell.ch = ch;
  cell.role = role;
  return cell;
}

// Cells that differ from each other in one part each, both kinds the
// record keeps: in a word, and whole.
std::vector<Cell> Variants() {
  std::vector<Cell> cells;
  cells.push_back(Plain(U'A'));
  cells.push_back(Plain(U'B'));
  cells.push_back(Plain(U'A', Role::Desktop));
  cells.push_back(Plain(U'A', Role::Inked));
  cells.push_back(Plain(U'A', Role::Selection));
  Cell marked = Plain(U'A');
  marked.mnemonic = true;
  cells.push_back(marked);
  Cell tail = Plain(U' ');
  tail.wideTail = true;
  cells.push_back(tail);
  // Each side of the characters 16 bits hold (Latin-1 and a little more,
  // the box-drawing block) and of those they do not.
  for (char32_t ch : {U'\u00e9', U'\u017f', U'\u0180', U'\u24ff', U'\u2500', U'\u2518', U'\u257f',
                      U'\u2580', U'\u2022'}) {
    cells.push_back(Plain(ch));
    cells.push_back(Plain(ch, Role::Notice));
  }
  Cell markedBox = Plain(U'\u2502');
  markedBox.mnemonic = true;
  cells.push_back(markedBox);
  Cell wideTailBox = Plain(U'\u2502');
  wideTailBox.wideTail = true;
  cells.push_back(wideTailBox);
  cells.push_back(Plain(U'\U0010FFFF'));       // the last code point: the word's widest character
  cells.push_back(Plain(char32_t{0x200000}));  // wider than the word's character: kept whole
  cells.push_back(Plain(U'😀', Role::Inked));
  Cell red = Plain(U'A', Role::Inked);
  red.ink.fg = 1;
  cells.push_back(red);
  Cell onBlue = Plain(U'A', Role::Inked);
  onBlue.ink.bg = 4;
  cells.push_back(onBlue);
  Cell rgb = Plain(U'A', Role::Inked);
  rgb.ink.fg = kInkRgb | 0x102030;
  cells.push_back(rgb);
  Cell bold = Plain(U'A', Role::Inked);
  bold.ink.attributes = kInkBold;
  cells.push_back(bold);
  Cell font = Plain(U'A', Role::Inked);
  font.ink.font = 3;
  cells.push_back(font);
  Cell accent = Plain(U'e', Role::Inked);
  accent.combining[0] = U'\u0301';
  cells.push_back(accent);
  Cell twoMarks = accent;
  twoMarks.combining[1] = U'\u0323';
  cells.push_back(twoMarks);
  Cell otherMark = accent;
  otherMark.combining[0] = U'\u0300';
  cells.push_back(otherMark);
  return cells;
}

TEST(TerminalShownCells, EachCellIsTheSameOnlyAsItself) {
  std::vector<Cell> cells = Variants();
  Screen screen;
  screen.Resize(static_cast<int>(cells.size()), 2);
  for (size_t i = 0; i < cells.size(); ++i) {
    screen.At(static_cast<int>(i), 0) = cells[i];
    screen.At(static_cast<int>(i), 1) = cells[cells.size() - 1 - i];
  }
  ShownCells shown;
  shown.Record(screen);
  ASSERT_EQ(shown.Columns(), screen.cols);
  ASSERT_EQ(shown.Rows(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < screen.cols; ++x) {
      EXPECT_EQ(shown.At(x, y), screen.At(x, y)) << "cell " << x << "," << y;
      for (const Cell& other : cells)
        EXPECT_EQ(shown.Same(x, y, other), other == screen.At(x, y))
            << "cell " << x << "," << y << " against U+" << std::hex
            << static_cast<uint32_t>(other.ch);
    }
  }
}

// Rows of different counts of cells that need more than 16 bits, read
// back row by row, at more than one size.
TEST(TerminalShownCells, EachRowFindsItsOwnWiderCells) {
  for (int cols : {1, 7, 80, 300}) {
    Screen screen;
    screen.Resize(cols, 5);
    for (int y = 0; y < screen.rows; ++y)
      for (int x = 0; x < cols; ++x)
        if ((x + 1) % (y + 1) == 0) screen.At(x, y) = Plain(static_cast<char32_t>(0x4E00 + x + y));
    ShownCells shown;
    shown.Record(screen);
    for (int y = 0; y < screen.rows; ++y)
      for (int x = 0; x < cols; ++x) {
        EXPECT_EQ(shown.At(x, y), screen.At(x, y)) << cols << " columns, cell " << x << "," << y;
        EXPECT_TRUE(shown.Same(x, y, screen.At(x, y)))
            << cols << " columns, cell " << x << "," << y;
      }
  }
}

TEST(TerminalShownCells, ANewRecordForgetsTheCellsKeptWholeBefore) {
  Cell red = Plain(U'A', Role::Inked);
  red.ink.fg = 1;
  Cell green = red;
  green.ink.fg = 2;
  Screen first;
  first.Resize(3, 1);
  first.At(0, 0) = red;
  first.At(2, 0) = green;
  ShownCells shown;
  shown.Record(first);

  Screen second;
  second.Resize(3, 1);
  second.At(1, 0) = green;
  shown.Record(second);
  EXPECT_TRUE(shown.Same(0, 0, second.At(0, 0)));
  EXPECT_FALSE(shown.Same(0, 0, red));
  EXPECT_TRUE(shown.Same(1, 0, green));
  EXPECT_FALSE(shown.Same(2, 0, green));
  EXPECT_EQ(shown.At(1, 0), green);
  EXPECT_EQ(shown.At(2, 0), Cell{});
}

}  // namespace
}  // namespace platform::display::terminal
