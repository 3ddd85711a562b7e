// Painting into the screen model, clipped to a window.
#include "display/cell_painter.h"

#include <algorithm>
#include <iterator>

#include "text/columns.h"
#include "text/mnemonics.h"
#include "text/utf8.h"

namespace platform::display {

// Draws characters into a Screen's cells. Text, Fill, Line and Box pass window-relative positions
// to Put, which measures the character, asks Visible about each half and gives Set the screen
// position; GridCell does the same for a text session's cells. Every cell is written through Set,
// which repairs wide characters that get cut. TextColumns adds up the same widths that Text
// advances by, so a layout measured with it matches what is drawn.
int TextColumns(std::string_view text, bool mnemonics) {
  int cols = 0;
  text::ForEachShownChar(text, mnemonics,
                         [&](char32_t ch, bool) { cols += text::CharColumns(ch); });
  return cols;
}

int CellPainter::TextWidth(std::string_view text, bool mnemonics) const {
  return TextColumns(text, mnemonics);
}

// The position is tested against the window first, then, as a screen cell, against the screen and
// the clip. The screen test keeps Set from indexing outside the model when a window hangs over the
// edge.
bool CellPainter::Visible(int x, int y) const {
  if (x < 0 || y < 0 || x >= area_.cx || y >= area_.cy) return false;
  int sx = area_.x + x;
  int sy = area_.y + y;
  if (sx < 0 || sy < 0 || sx >= screen_.cols || sy >= screen_.rows) return false;
  return clip_.Contains(sx, sy);
}

// Writes one cell. A wide character that loses one of its halves to it
// leaves a blank in the other half.
void CellPainter::Set(int sx, int sy, const Cell& cell) {
  Cell& at = screen_.At(sx, sy);
  // A tail here means the character's first half is one column to the left; otherwise a tail to
  // the right shows that this cell was itself a first half.
  if (at.wideTail && sx > 0) {
    Cell& lead = screen_.At(sx - 1, sy);
    lead.ch = U' ';
    lead.mnemonic = false;
  } else if (!at.wideTail && sx + 1 < screen_.cols && screen_.At(sx + 1, sy).wideTail) {
    Cell& tail = screen_.At(sx + 1, sy);
    tail.ch = U' ';
    tail.wideTail = false;
  }
  at = cell;
}

int CellPainter::Put(int x, int y, char32_t ch, Role role, bool mnemonic) {
  int width = text::CharColumns(ch);
  bool lead = Visible(x, y);
  bool tail = width == 2 && Visible(x + 1, y);
  if (width == 2 && lead != tail) {
    // Only one half would show: a blank there instead.
    int half = lead ? x : x + 1;
    Set(area_.x + half, area_.y + y, Cell{U' ', role, false, Ink{}, false});
    return width;
  }
  // The width is returned even when nothing is drawn, so clipped text keeps its columns: "AB" at x
  // = -1 loses the A and shows the B in column 0.
  if (!lead) return width;
  Set(area_.x + x, area_.y + y, Cell{ch, role, mnemonic, Ink{}, false});
  // The tail must come second: Set on the first cell blanks a tail it finds to the right, and
  // would erase one written earlier.
  if (tail) Set(area_.x + x + 1, area_.y + y, Cell{U' ', role, false, Ink{}, true});
  return width;
}

void CellPainter::Fill(const Rect& rect, Role role) {
  for (int y = rect.y; y < rect.y + rect.cy; ++y)
    for (int x = rect.x; x < rect.x + rect.cx; ++x) Put(x, y, U' ', role);
}

void CellPainter::Line(int x0, int y0, int x1, int y1, Role role) {
  if (x0 == x1 && y0 != y1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) Put(x0, y, U'│', role);
  } else {
    // A single point and a slanted line come here too, drawn along row y0.
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Put(x, y0, U'─', role);
  }
}

void CellPainter::Box(const Rect& r, Role role) {
  if (r.cx < 2 || r.cy < 2) return;
  // The far edges lie inside the rectangle: 5 x 3 at (0, 0) gives right 4 and bottom 2.
  int right = r.x + r.cx - 1;
  int bottom = r.y + r.cy - 1;
  for (int i = r.x + 1; i < right; ++i) {
    Put(i, r.y, U'─', role);
    Put(i, bottom, U'─', role);
  }
  for (int j = r.y + 1; j < bottom; ++j) {
    Put(r.x, j, U'│', role);
    Put(right, j, U'│', role);
  }
  Put(r.x, r.y, U'┌', role);
  Put(right, r.y, U'┐', role);
  Put(r.x, bottom, U'└', role);
  Put(right, bottom, U'┘', role);
}

void CellPainter::Border(const Rect& rect, Edge edge, Role role) {
  if (edge == Edge::Line || edge == Edge::Etched) Box(rect, role);
}

int CellPainter::Text(int x, int y, std::string_view text, Role role, bool mnemonics) {
  int col = x;
  text::ForEachShownChar(text, mnemonics,
                         [&](char32_t ch, bool mark) { col += Put(col, y, ch, role, mark); });
  return col - x;
}

// "[ text ]" centred on the first row of `rect`.
void CellPainter::PushButton(const Rect& rect, std::string_view text, Role role, ButtonLook) {
  int cols = TextColumns(text, true) + 4;
  // The brackets and their spaces are the 4 extra columns. In a width of 20, "~OK" makes cols 6
  // and starts 7 columns in; a text too wide starts at the left edge.
  int x = rect.x + std::max(0, (rect.cx - cols) / 2);
  x += Text(x, rect.y, "[ ", role);
  x += Text(x, rect.y, text, role, true);
  Text(x, rect.y, " ]", role);
}

int CellPainter::Mark(int x, int y, MarkKind kind, bool on, Role role) {
  const char* mark = kind == MarkKind::Radio ? (on ? "(•) " : "( ) ") : (on ? "[x] " : "[ ] ");
  Text(x, y, mark, role);
  return 4;
}

// The window's fill and box; a title bar is the whole top line between
// the corners, the title centred on it.
void CellPainter::WindowFrame(const Rect& rect, std::string_view title, bool active,
                              bool titleBar) {
  Fill(rect, Role::Window);
  Box(rect, Role::Border);
  if (!titleBar) return;
  Role role = active ? Role::TitleActive : Role::Title;
  for (int x = rect.x + 1; x < rect.x + rect.cx - 1; ++x) Put(x, rect.y, U' ', role);
  // At least 1, so that a long title leaves the left corner standing.
  int x = rect.x + std::max(1, (rect.cx - TextColumns(title)) / 2);
  Text(x, rect.y, title, role);
}

void CellPainter::GridCell(int col, int row, char32_t ch,
                           const char32_t (&combining)[kCellCombining], const Ink& ink, bool wide) {
  bool lead = Visible(col, row);
  bool tail = wide && Visible(col + 1, row);
  if (wide && lead != tail) {
    // Only one half would show: a blank there instead.
    int half = lead ? col : col + 1;
    Set(area_.x + half, area_.y + row, Cell{U' ', Role::Inked, false, ink, false});
    return;
  }
  if (!lead) return;
  Cell cell{ch, Role::Inked, false, ink, false};
  // Combining marks go into the first cell only; the second half gets a blank with the same ink.
  std::copy(std::begin(combining), std::end(combining), cell.combining);
  Set(area_.x + col, area_.y + row, cell);
  if (tail) Set(area_.x + col + 1, area_.y + row, Cell{U' ', Role::Inked, false, ink, true});
}

void CellPainter::Caret(int x, int y, CaretShape shape) {
  // A caret outside the window or the clip leaves the screen's caret as it was; it is not hidden
  // here.
  if (x < 0 || y < 0 || x >= area_.cx || y >= area_.cy) return;
  if (!clip_.Contains(area_.x + x, area_.y + y)) return;
  screen_.caretVisible = true;
  screen_.caretX = area_.x + x;
  screen_.caretY = area_.y + y;
  screen_.caretShape = shape;
}

}  // namespace platform::display
