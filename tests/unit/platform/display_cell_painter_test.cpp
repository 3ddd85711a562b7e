// The cell painter: the terminal's look of the drawing calls, cell by cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/cell_painter.h"
#include "text/utf8.h"

namespace {

using platform::display::ButtonLook;
using platform::display::CellPainter;
using platform::display::Edge;
using platform::display::MarkKind;
using platform::display::Rect;
using platform::display::Role;
using platform::display::Screen;

// Draws on small screens through a CellPainter and compares the resulting cells. The table test
// gives each case a blank screen and compares its characters, flattened by Rows into one string
// per row. Rows drops roles and mnemonic marks, so the second test reads those from the cells
// directly.
std::vector<std::string> Rows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int y = 0; y < screen.rows; ++y) {
    std::string row;
    // A box character takes several bytes in UTF-8, so a byte offset in the row is not a column.
    for (int x = 0; x < screen.cols; ++x) row += platform::text::EncodeUtf8(screen.At(x, y).ch);
    rows.push_back(row);
  }
  return rows;
}

// The window leaves screen columns 0 and 11 free, so drawing that spills over a side shows up.
// Window column x is screen column x + 1.
struct DrawCase {
  const char* name;
  std::function<void(CellPainter&)> draw;  // on a window of 10 x 3 at (1, 0)
  std::vector<std::string> want;           // a screen of 12 x 3
};

TEST(CellPainter, DrawsEachCallAsTheTerminalShowsIt) {
  const DrawCase cases[] = {
      {"push button centred on its first row",
       [](CellPainter& p) {
         // "[ Run ]" takes 7 of the 10 columns, the tilde none; (10 - 7) / 2 = 1 puts it at window
         // column 1, screen column 2.
         p.PushButton(Rect{0, 1, 10, 2}, "~Run", Role::Button, ButtonLook{});
       },
       {"            ", "  [ Run ]   ", "            "}},
      {"marks",
       [](CellPainter& p) {
         // The result is the columns used, three for the mark and one for the gap, so the next
         // mark starts at 4.
         EXPECT_EQ(p.Mark(0, 0, MarkKind::Radio, true, Role::Button), 4);
         EXPECT_EQ(p.Mark(4, 0, MarkKind::Check, false, Role::Button), 4);
         p.Mark(0, 1, MarkKind::Radio, false, Role::Button);
         p.Mark(4, 1, MarkKind::Check, true, Role::Button);
       },
       {" (•) [ ]    ", " ( ) [x]    ", "            "}},
      {"line and etched borders are boxes",
       [](CellPainter& p) {
         p.Border(Rect{0, 0, 4, 3}, Edge::Line, Role::Border);
         p.Border(Rect{5, 0, 3, 2}, Edge::Etched, Role::Border);
       },
       {" ┌──┐ ┌─┐   ", " │  │ └─┘   ", " └──┘       "}},
      {"raised and sunken borders and the focus draw nothing",
       [](CellPainter& p) {
         p.Border(Rect{0, 0, 10, 3}, Edge::Raised, Role::Button);
         p.Border(Rect{0, 0, 10, 3}, Edge::Sunken, Role::Field);
         p.FocusEmphasis(Rect{0, 0, 10, 3});
       },
       {"            ", "            ", "            "}},
      {"lines both ends in",
       [](CellPainter& p) {
         // Columns 1 to 3 give three cells, not two.
         p.Line(1, 0, 3, 0, Role::Border);
         p.Line(5, 0, 5, 2, Role::Border);
       },
       {"  ─── │     ", "      │     ", "      │     "}},
      {"window frame with its title centred in the bar",
       [](CellPainter& p) {
         // The bar has 8 cells between the corners; "Ab" leaves 3 on each side.
         p.WindowFrame(Rect{0, 0, 10, 3}, "Ab", true, true);
       },
       {" ┌   Ab   ┐ ", " │        │ ", " └────────┘ "}},
      {"window frame without a title bar",
       [](CellPainter& p) {
         p.WindowFrame(Rect{0, 0, 10, 3}, "Ab", true, false);
       },
       {" ┌────────┐ ", " │        │ ", " └────────┘ "}},
      {"everything clipped to the window",
       [](CellPainter& p) { p.Text(-2, 2, "abcdefghijklmn", Role::Window); },
       {"            ", "            ", " cdefghijkl "}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.Resize(12, 3);
    // The clip is the whole screen, so it is the window that cuts. Text at -2 loses "ab" on the
    // left, starts with "c" at screen column 1 and ends with "l" at column 10.
    CellPainter painter(screen, Rect{1, 0, 10, 3}, Rect{0, 0, 12, 3});
    c.draw(painter);
    EXPECT_EQ(Rows(screen), c.want);
  }
}

// The roles and marks that the look rests on: the button's mnemonic
// letter, the title bar's role by activity across the whole top line.
TEST(CellPainter, MarksTheMnemonicAndColoursTheTitleBarByActivity) {
  Screen screen;
  screen.Resize(10, 3);
  CellPainter painter(screen, Rect{0, 0, 10, 3}, Rect{0, 0, 10, 3});
  painter.PushButton(Rect{0, 0, 10, 1}, "~Run", Role::ButtonFocused, ButtonLook{true});
  // The label starts at column 1 with "[ ", which puts the "R" at column 3.
  EXPECT_TRUE(screen.At(3, 0).mnemonic);
  EXPECT_EQ(screen.At(3, 0).ch, U'R');
  EXPECT_EQ(screen.At(3, 0).role, Role::ButtonFocused);
  EXPECT_FALSE(screen.At(4, 0).mnemonic);
  // Both passes paint the same screen, so the inactive role has to replace the active one.
  for (bool active : {true, false}) {
    painter.WindowFrame(Rect{0, 0, 10, 3}, "Ab", active, true);
    Role bar = active ? Role::TitleActive : Role::Title;
    // Columns 1 to 8 lie between the corners, so the blanks around the title count too.
    for (int x = 1; x < 9; ++x) EXPECT_EQ(screen.At(x, 0).role, bar) << x << " " << active;
    EXPECT_EQ(screen.At(0, 0).role, Role::Border);
    EXPECT_EQ(screen.At(5, 1).role, Role::Window);
  }
}

}  // namespace
