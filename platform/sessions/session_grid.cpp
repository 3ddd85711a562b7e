// Writing, erasing, scrolling and resizing a session's screen.
#include "sessions/session_grid.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "sessions/scrollback.h"

namespace platform::sessions {
namespace {

display::Cell Blank(const display::Ink& ink) {
  display::Cell cell;
  cell.role = display::Role::Inked;
  cell.ink = ink;
  return cell;
}

}  // namespace

SessionGrid::SessionGrid(int cols, int rows) : cols_(std::max(1, cols)), rows_(std::max(1, rows)) {
  lines_.resize(static_cast<size_t>(rows_));
  for (Line& line : lines_) line.cells.assign(static_cast<size_t>(cols_), Blank(display::Ink{}));
}

void SessionGrid::SplitWide(Line& line, int x) {
  display::Cell& head = line.cells[x - 1];
  head = Blank(head.ink);
  line.cells[x] = Blank(line.cells[x].ink);
}

void SessionGrid::Put(int x, int y, char32_t ch, const char32_t* combining, int marks, int width,
                      const display::Ink& ink) {
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return;
  Line& line = Row(y);
  int end = std::min(cols_, x + std::max(width, 1));
  // Both edges are mended before anything is written: overwriting one half of a wide character
  // would leave the other half alone on the screen.
  MendWideEdge(line, x);
  MendWideEdge(line, end);
  // Cells from extent on are plain blanks in the default ink. Erase, ClearRow and Scroll rely on
  // this to skip them or leave them out, so code that writes a cell must raise the extent past it.
  line.extent = std::max(line.extent, end);
  // Field by field: this is done for every character the program writes.
  display::Cell& cell = line.cells[x];
  cell.ch = ch;
  cell.ink = ink;
  cell.wideTail = false;
  for (int i = 0; i < display::kCellCombining; ++i)
    cell.combining[i] = i < marks ? combining[i] : 0;
  if (width == 2 && x + 1 < cols_) {
    display::Cell& tail = line.cells[x + 1];
    tail.ch = U' ';
    tail.ink = ink;
    tail.wideTail = true;
    std::fill(std::begin(tail.combining), std::end(tail.combining), 0);
  }
}

void SessionGrid::Erase(GridRect rect, const display::Ink& ink) {
  rect.top = std::max(rect.top, 0);
  rect.bottom = std::min(rect.bottom, rows_);
  rect.left = std::max(rect.left, 0);
  rect.right = std::min(rect.right, cols_);
  if (rect.left >= rect.right) return;
  display::Cell blank = Blank(ink);
  bool plain = ink == display::Ink{};
  for (int y = rect.top; y < rect.bottom; ++y) {
    Line& line = Row(y);
    MendWideEdge(line, rect.left);
    MendWideEdge(line, rect.right);
    // Plain blanks beyond the line's extent are there already.
    int right = plain ? std::min(rect.right, line.extent) : rect.right;
    if (rect.left < right)
      std::fill(line.cells.begin() + rect.left, line.cells.begin() + right, blank);
    // Blanks in another ink are not plain, so they count towards the extent. With extent 40,
    // erasing columns 10 to 79 in the default ink fills only 10 to 39 and cuts the extent to 10;
    // erasing 10 to 19 leaves it at 40, since text may follow.
    if (!plain)
      line.extent = std::max(line.extent, rect.right);
    else if (rect.right >= line.extent)
      line.extent = std::min(line.extent, rect.left);
    // A line whose end is erased no longer runs on into the next.
    if (rect.right == cols_) line.wrapEnd = 0;
  }
}

void SessionGrid::ClearRow(int y, const display::Ink& ink) {
  Line& line = Row(y);
  bool plain = ink == display::Ink{};
  std::fill(line.cells.begin(), line.cells.begin() + (plain ? line.extent : cols_), Blank(ink));
  line.extent = plain ? 0 : cols_;
  line.wrapEnd = 0;
}

// The remainder of a negative number is negative in C++: with 24 rows, top_ 0 and n -1 it is -1,
// and adding rows_ before the second remainder gives 23.
void SessionGrid::Turn(int n) { top_ = ((top_ + n) % rows_ + rows_) % rows_; }

void SessionGrid::Scroll(GridRect rect, int down, int right, const display::Ink& ink,
                         Scrollback* scrollback) {
  // libvterm keeps left and right margins that a narrower screen cut
  // through: only what is on the screen moves.
  rect.top = std::max(rect.top, 0);
  rect.bottom = std::min(rect.bottom, rows_);
  rect.left = std::max(rect.left, 0);
  rect.right = std::min(rect.right, cols_);
  int height = rect.bottom - rect.top;
  int width = rect.right - rect.left;
  if (height <= 0 || width <= 0 || (down == 0 && right == 0)) return;
  bool fullWidth = rect.left == 0 && rect.right == cols_;
  // Must come before any row is moved or cleared. Only whole lines that leave the top of the
  // screen are kept; scrolling 24 rows by 30 pushes 24 lines.
  if (scrollback != nullptr && down > 0 && right == 0 && fullWidth && rect.top == 0) {
    for (int y = 0; y < std::min(down, height); ++y)
      scrollback->Push(Row(y).cells.data(), Row(y).extent, Row(y).wrapEnd);
  }
  // Nothing of the region remains. Past this point both distances are smaller than the region,
  // which ScrollRows and ScrollCells need for their loops and counts.
  if (std::abs(down) >= height || std::abs(right) >= width) {
    Erase(rect, ink);
    return;
  }
  if (right == 0 && fullWidth)
    ScrollRows(rect.top, rect.bottom, down, ink);
  else
    ScrollCells(rect, down, right, ink);
}

void SessionGrid::ScrollRows(int top, int bottom, int down, const display::Ink& ink) {
  if (down > 0) {
    // Compares the swaps needed: with 24 rows, bottom 23 and down 1, turning costs 1 and moving
    // the region costs 22.
    if (top == 0 && rows_ - bottom < bottom - down) {
      // Turning the ring moves every row up; the rows below the region
      // are put back, which costs a swap for each of them.
      Turn(down);
      // Goes from the last row up: after the turn each of these rows sits too high by down, and
      // the other direction would displace rows not yet put back.
      for (int y = rows_ - 1; y >= bottom; --y) std::swap(Row(y), Row(y - down));
    } else {
      for (int y = top; y < bottom - down; ++y) std::swap(Row(y), Row(y + down));
    }
    for (int y = bottom - down; y < bottom; ++y) ClearRow(y, ink);
    return;
  }
  int up = -down;
  if (top == 0 && bottom == rows_) {
    Turn(-up);
  } else {
    // Goes from the bottom up, so that each line is moved down before its row is taken.
    for (int y = bottom - 1; y >= top + up; --y) std::swap(Row(y), Row(y - up));
  }
  for (int y = top; y < top + up; ++y) ClearRow(y, ink);
}

void SessionGrid::ScrollCells(GridRect rect, int down, int right, const display::Ink& ink) {
  // The columns that move, and where to.
  int from = rect.left + std::max(right, 0);
  // A positive right moves the text left. For columns 10 to 19 and right 3, from is 13, to is 10
  // and count is 7; for right -3, from and to change places.
  int to = rect.left + std::max(-right, 0);
  int count = rect.right - rect.left - std::abs(right);
  auto moveRow = [&](int toRow, int fromRow) {
    Line& target = Row(toRow);
    const Line& source = Row(fromRow);
    auto begin = source.cells.begin() + from;
    // Within one row the two ranges may overlap, so a move to the right copies backwards from its
    // end.
    if (toRow != fromRow || to < from)
      std::copy(begin, begin + count, target.cells.begin() + to);
    else
      std::copy_backward(begin, begin + count, target.cells.begin() + to + count);
    target.extent = std::max(target.extent, std::min(source.extent - from, count) + to);
  };
  // The rows go in the order that reads each source row before it is overwritten.
  if (down >= 0) {
    for (int y = rect.top; y < rect.bottom - down; ++y) moveRow(y, y + down);
  } else {
    for (int y = rect.bottom - 1; y >= rect.top - down; --y) moveRow(y, y + down);
  }
  // What is uncovered: the rows that came in, or else the columns.
  GridRect uncovered = rect;
  if (down > 0)
    uncovered.top = rect.bottom - down;
  else if (down < 0)
    uncovered.bottom = rect.top - down;
  if (right > 0)
    uncovered.left = rect.right - right;
  else if (right < 0)
    uncovered.right = rect.left - right;
  Erase(uncovered, ink);
}

// Returns how many rows the kept lines moved down, negative when they moved up. Lines are cut or
// padded to the new width, not wrapped anew.
int SessionGrid::Resize(int cols, int rows, int keepRow, Scrollback* scrollback) {
  cols = std::max(1, cols);
  rows = std::max(1, rows);
  if (cols == cols_ && rows == rows_) return 0;

  // The rows in order from the top; the ring starts again at slot 0.
  std::vector<Line> old;
  old.reserve(static_cast<size_t>(rows_));
  for (int y = 0; y < rows_; ++y) old.push_back(std::move(Row(y)));

  int first = 0;  // the first old row that stays
  int end = rows_;
  if (rows < rows_) {
    // Ink is ignored here: a row of coloured spaces counts as empty.
    auto empty = [](const Line& line) {
      return std::all_of(line.cells.begin(), line.cells.begin() + line.extent,
                         [](const display::Cell& cell) {
                           return cell.ch == U' ' && !cell.wideTail && cell.combining[0] == 0;
                         });
    };
    while (end > rows && end - 1 > keepRow && empty(old[end - 1])) --end;
    // From 24 rows to 20, with keepRow 21 and rows 22 and 23 empty, end becomes 22 and first 2:
    // rows 0 and 1 leave at the top and the result is -2. A keepRow near the top may itself leave.
    first = std::max(end - rows, 0);
    if (scrollback != nullptr)
      for (int y = 0; y < first; ++y)
        scrollback->Push(old[y].cells.data(), old[y].extent, old[y].wrapEnd);
  }

  std::vector<Line> lines;
  lines.reserve(static_cast<size_t>(rows));
  int back = 0;  // lines taken back from the scrollback
  if (scrollback != nullptr && rows > rows_) back = std::min(rows - rows_, scrollback->Count());
  // Runs from the oldest line taken back to the newest, as they stood on the screen. DropNewest
  // waits until they are all read, because Line counts from the newest.
  for (int i = back; i > 0; --i) {
    Line line;
    line.cells.resize(static_cast<size_t>(cols));
    const PackedLine& packed = scrollback->Line(i);
    packed.Unpack(line.cells.data(), cols);
    line.wrapEnd = packed.WrapEnd();
    line.extent = std::min(packed.Length(), cols);
    lines.push_back(std::move(line));
  }
  for (int i = 0; i < back; ++i) scrollback->DropNewest();
  for (int y = first; y < end; ++y) lines.push_back(std::move(old[y]));
  // Rows added here at the bottom have no cells yet; the loop below fills them with blanks.
  lines.resize(static_cast<size_t>(rows));

  for (Line& line : lines) {
    if (line.cells.size() > static_cast<size_t>(cols)) {
      // A wide character cut in two at the new edge goes.
      if (line.cells[cols].wideTail) line.cells[cols - 1] = Blank(line.cells[cols - 1].ink);
    }
    line.cells.resize(static_cast<size_t>(cols), Blank(display::Ink{}));
    line.wrapEnd = std::min(line.wrapEnd, cols);
    line.extent = std::min(line.extent, cols);
  }
  lines_ = std::move(lines);
  top_ = 0;
  cols_ = cols;
  rows_ = rows;
  return back - first;
}

}  // namespace platform::sessions
