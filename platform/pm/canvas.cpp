// Painting into the screen model, clipped to a window.
#include "pm/canvas.h"

#include <algorithm>
#include <iterator>

#include "text/columns.h"
#include "text/utf8.h"

namespace platform::pm {
namespace {

// Calls `shown(ch, mark)` for each character of `text` as it is shown:
// with `mnemonics`, a "~" is not shown but marks the character after it.
template <typename Shown>
void ForEachShownChar(std::string_view text, bool mnemonics, Shown shown) {
  bool mark = false;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = text::NextChar(text, pos);
    // Only an unmarked "~" is swallowed. In "~~x" the second one is shown, itself marked, and x is
    // plain; a "~" at the very end shows nothing.
    if (mnemonics && ch == U'~' && !mark) {
      mark = true;
      continue;
    }
    shown(ch, mark);
    mark = false;
  }
}

}  // namespace

bool Canvas::Visible(int x, int y) const {
  if (x < 0 || y < 0 || x >= area_.cx || y >= area_.cy) return false;
  // The clip rectangle and the screen's limits are in screen cells, so the window's offset is
  // added before either is tested.
  int sx = area_.x + x;
  int sy = area_.y + y;
  if (sx < 0 || sy < 0 || sx >= screen_.cols || sy >= screen_.rows) return false;
  return clip_.Contains(sx, sy);
}

// Writes one cell. A wide character that loses one of its halves to it
// leaves a blank in the other half.
void Canvas::Set(int sx, int sy, const display::Cell& cell) {
  // Looks at the old contents first: overwriting a tail orphans the lead on its left, overwriting
  // a lead orphans the tail on its right. The orphan becomes a blank but keeps its role and ink.
  // The caller must have checked that sx and sy are on the screen.
  display::Cell& at = screen_.At(sx, sy);
  if (at.wideTail && sx > 0) {
    display::Cell& lead = screen_.At(sx - 1, sy);
    lead.ch = U' ';
    lead.mnemonic = false;
  } else if (!at.wideTail && sx + 1 < screen_.cols && screen_.At(sx + 1, sy).wideTail) {
    display::Cell& tail = screen_.At(sx + 1, sy);
    tail.ch = U' ';
    tail.wideTail = false;
  }
  at = cell;
}

int Canvas::Put(int x, int y, char32_t ch, display::Role role, bool mnemonic) {
  int width = text::CharColumns(ch);
  bool lead = Visible(x, y);
  bool tail = width == 2 && Visible(x + 1, y);
  if (width == 2 && lead != tail) {
    // Only one half would show: a blank there instead.
    int half = lead ? x : x + 1;
    Set(area_.x + half, area_.y + y, display::Cell{U' ', role, false, display::Ink{}, false});
    return width;
  }
  // A clipped character still reports its width, so that Text keeps its column and later
  // characters land in the right place.
  if (!lead) return width;
  Set(area_.x + x, area_.y + y, display::Cell{ch, role, mnemonic, display::Ink{}, false});
  // The tail has to follow the lead: Set on the lead blanks a tail it finds to the right, and
  // would wipe this one if it were already there.
  if (tail)
    Set(area_.x + x + 1, area_.y + y, display::Cell{U' ', role, false, display::Ink{}, true});
  return width;
}

void Canvas::PutInk(int x, int y, char32_t ch, const display::Ink& ink, bool wide) {
  const char32_t none[display::kCellCombining] = {};
  PutInk(x, y, ch, none, ink, wide);
}

// The caller states the width through `wide`; unlike Put, nothing is measured here. When only half
// fits, the blank keeps the ink but drops the combining marks.
void Canvas::PutInk(int x, int y, char32_t ch, const char32_t (&combining)[display::kCellCombining],
                    const display::Ink& ink, bool wide) {
  bool lead = Visible(x, y);
  bool tail = wide && Visible(x + 1, y);
  if (wide && lead != tail) {
    // Only one half would show: a blank there instead.
    int half = lead ? x : x + 1;
    Set(area_.x + half, area_.y + y, display::Cell{U' ', display::Role::Inked, false, ink, false});
    return;
  }
  if (!lead) return;
  display::Cell cell{ch, display::Role::Inked, false, ink, false};
  std::copy(std::begin(combining), std::end(combining), cell.combining);
  Set(area_.x + x, area_.y + y, cell);
  if (tail)
    Set(area_.x + x + 1, area_.y + y, display::Cell{U' ', display::Role::Inked, false, ink, true});
}

void Canvas::Fill(display::Role role) {
  for (int y = 0; y < area_.cy; ++y) FillRow(y, role);
}

void Canvas::FillRow(int y, display::Role role) {
  for (int x = 0; x < area_.cx; ++x) Put(x, y, U' ', role);
}

// Needs two rows and two columns for distinct corners; anything smaller draws nothing. With x = 0
// and cx = 5, right is 4 and the horizontal lines cover columns 1 to 3, leaving the ends to the
// corners. A 2 by 2 box is corners alone.
void Canvas::Box(int x, int y, int cx, int cy, display::Role role) {
  if (cx < 2 || cy < 2) return;
  int right = x + cx - 1;
  int bottom = y + cy - 1;
  for (int i = x + 1; i < right; ++i) {
    Put(i, y, U'─', role);
    Put(i, bottom, U'─', role);
  }
  for (int j = y + 1; j < bottom; ++j) {
    Put(x, j, U'│', role);
    Put(right, j, U'│', role);
  }
  Put(x, y, U'┌', role);
  Put(right, y, U'┐', role);
  Put(x, bottom, U'└', role);
  Put(right, bottom, U'┘', role);
}

int Canvas::Text(int x, int y, std::string_view text, display::Role role, bool mnemonics) {
  int col = x;
  ForEachShownChar(text, mnemonics,
                   [&](char32_t ch, bool mark) { col += Put(col, y, ch, role, mark); });
  // Counts clipped columns too, so the result matches TextColumns for the same text and flag,
  // however little was visible.
  return col - x;
}

// A position outside the window or the clip leaves the screen's caret as it was; it does not hide
// one set earlier.
void Canvas::SetCaret(int x, int y, display::CaretShape shape) {
  if (x < 0 || y < 0 || x >= area_.cx || y >= area_.cy) return;
  if (!clip_.Contains(area_.x + x, area_.y + y)) return;
  screen_.caretVisible = true;
  screen_.caretX = area_.x + x;
  screen_.caretY = area_.y + y;
  screen_.caretShape = shape;
}

// Shares ForEachShownChar with Canvas::Text so that measuring and drawing skip the same "~": with
// mnemonics "~Open" takes 4 columns, without them 5.
int TextColumns(std::string_view text, bool mnemonics) {
  int cols = 0;
  ForEachShownChar(text, mnemonics, [&](char32_t ch, bool) { cols += text::CharColumns(ch); });
  return cols;
}

}  // namespace platform::pm
