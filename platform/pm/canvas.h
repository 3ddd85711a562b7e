// A canvas that a window paints itself on: coordinates relative to the
// window's top-left cell, everything outside the window (or off the
// screen) clipped away.
#pragma once

#include <string_view>

#include "display/screen.h"
#include "pm/window.h"

namespace platform::pm {

class Canvas {
 public:
  // `area` is the window's rectangle in screen cells; nothing is drawn
  // outside `clip` (the parent's client area) either.
  Canvas(display::Screen& screen, Rect area, Rect clip)
      : screen_(screen), area_(area), clip_(clip) {}

  int Width() const { return area_.cx; }
  int Height() const { return area_.cy; }

  // Puts one character; one that takes two columns fills two cells, or, if
  // only one of them can be drawn, a blank (never half a character).
  // Returns the columns the character takes.
  int Put(int x, int y, char32_t ch, display::Role role, bool mnemonic = false);
  // A cell of a text session, in the colours its program chose; `wide`:
  // the character takes this cell and the next (as Put, never half shown).
  void PutInk(int x, int y, char32_t ch, const display::Ink& ink, bool wide = false);
  // The same with the character's combining marks (kCellCombining of them,
  // 0 where none), drawn with it in its cell.
  void PutInk(int x, int y, char32_t ch, const char32_t (&combining)[display::kCellCombining],
              const display::Ink& ink, bool wide = false);
  void Fill(display::Role role);
  void FillRow(int y, display::Role role);
  // Draws a box of lines around the rectangle (x, y, cx, cy).
  void Box(int x, int y, int cx, int cy, display::Role role);
  // Writes text (UTF-8; bytes that are not UTF-8 stand for themselves) and
  // returns the columns used. With `mnemonics`, "~" marks the next letter.
  int Text(int x, int y, std::string_view text, display::Role role, bool mnemonics = false);
  void SetCaret(int x, int y, display::CaretShape shape = display::CaretShape::Default);

 private:
  bool Visible(int x, int y) const;
  void Set(int sx, int sy, const display::Cell& cell);

  display::Screen& screen_;
  Rect area_;
  Rect clip_;
};

// The number of columns that `text` takes (as Canvas::Text draws it).
int TextColumns(std::string_view text, bool mnemonics = false);
}  // namespace platform::pm
