// The painter of a cell display: draws a window's calls as characters in
// the cells of a Screen, one unit a cell, clipped to the window and to its
// parent's client area. Borders and marks are box-drawing characters and
// brackets; 3-D borders and focus emphasis draw nothing (the roles'
// colours show a field, a button and the focus).
#pragma once

#include <string_view>

#include "display/painter.h"
#include "display/screen.h"

namespace platform::display {

class CellPainter : public Painter {
 public:
  // `area` is the window's rectangle in screen cells; nothing is drawn
  // outside `clip` (the parent's client area) either.
  CellPainter(Screen& screen, Rect area, Rect clip) : screen_(screen), area_(area), clip_(clip) {}

  void Target(const Rect& area, const Rect& clip) override {
    area_ = area;
    clip_ = clip;
  }
  int Width() const override { return area_.cx; }
  int Height() const override { return area_.cy; }
  Size CharBox() const override { return Size{1, 1}; }
  int TextWidth(std::string_view text, bool mnemonics = false) const override;

  void Fill(const Rect& rect, Role role) override;
  void Line(int x0, int y0, int x1, int y1, Role role) override;
  void Border(const Rect& rect, Edge edge, Role role) override;
  int Text(int x, int y, std::string_view text, Role role, bool mnemonics = false) override;
  void PushButton(const Rect& rect, std::string_view text, Role role, ButtonLook look) override;
  int Mark(int x, int y, MarkKind kind, bool on, Role role) override;
  void FocusEmphasis(const Rect&) override {}
  void WindowFrame(const Rect& rect, std::string_view title, bool active, bool titleBar) override;

  Size GridBox() const override { return Size{1, 1}; }
  void GridCell(int col, int row, char32_t ch, const char32_t (&combining)[kCellCombining],
                const Ink& ink, bool wide) override;

  void Caret(int x, int y, CaretShape shape = CaretShape::Default) override;
  void GridCaret(int col, int row, CaretShape shape = CaretShape::Default) override {
    Caret(col, row, shape);
  }

 private:
  // Puts one character; one that takes two columns fills two cells, or, if
  // only one of them can be drawn, a blank (never half a character).
  // Returns the columns the character takes.
  int Put(int x, int y, char32_t ch, Role role, bool mnemonic = false);
  // A box of lines around `rect`, with the corners ┌┐└┘.
  void Box(const Rect& rect, Role role);
  bool Visible(int x, int y) const;
  void Set(int sx, int sy, const Cell& cell);

  Screen& screen_;
  Rect area_;
  Rect clip_;
};

// The columns that `text` takes in cells (as CellPainter::Text draws it);
// with `mnemonics`, a "~" takes none.
int TextColumns(std::string_view text, bool mnemonics = false);

}  // namespace platform::display
