// Packing a line: one pass to find its length and whether it is all
// Latin-1, one to store it.
#include "sessions/packed_line.h"

#include <algorithm>
#include <cstring>

namespace platform::sessions {
namespace {

// The stored character of the right half of a wide character.
constexpr char32_t kTail = 0xffffffff;

// A space in another ink still shows, so it is not a plain blank and stops the trimming of a
// line's end. The role is neither compared nor stored: a cell read back has Role::Inked.
bool IsPlainBlank(const display::Cell& cell) {
  return cell.ch == U' ' && !cell.wideTail && cell.combining[0] == 0 && cell.ink == display::Ink{};
}

// Storage kept from a longer line is given back once it is much too big.
template <typename Container>
void Fit(Container& container) {
  if (container.capacity() > 2 * container.size() + 16) container.shrink_to_fit();
}

}  // namespace

void PackedLine::Pack(const display::Cell* cells, int count, int wrapEnd) {
  int length = count;
  while (length > 0 && IsPlainBlank(cells[length - 1])) --length;
  bool wide = false;
  // One such cell makes the whole line four bytes a cell: é (0xe9) fits in a byte, € (0x20ac) does
  // not, and neither does kTail, which marks a right half.
  for (int x = 0; x < length && !wide; ++x) wide = cells[x].ch > 0xff || cells[x].wideTail;

  length_ = length;
  wrapEnd_ = wrapEnd;
  wide_ = wide;
  text_.resize(static_cast<size_t>(length) * (wide ? sizeof(char32_t) : 1));
  if (wide) {
    for (int x = 0; x < length; ++x) {
      char32_t ch = cells[x].wideTail ? kTail : cells[x].ch;
      std::memcpy(&text_[static_cast<size_t>(x) * sizeof ch], &ch, sizeof ch);
    }
  } else {
    for (int x = 0; x < length; ++x) text_[static_cast<size_t>(x)] = static_cast<char>(cells[x].ch);
  }
  runs_.clear();
  marks_.clear();
  // Starts as the default ink, so leading cells in it get no run. Five default cells, three red
  // ones and then default ones again give runs at columns 5 and 8, the second one back to the
  // default.
  display::Ink ink;
  for (int x = 0; x < length; ++x) {
    const display::Cell& cell = cells[x];
    if (cell.ink != ink) {
      ink = cell.ink;
      runs_.push_back({x, ink});
    }
    if (cell.combining[0] != 0) {
      Marks marks{x, {}};
      std::copy(std::begin(cell.combining), std::end(cell.combining), marks.combining);
      marks_.push_back(marks);
    }
  }
  Fit(text_);
  Fit(runs_);
  Fit(marks_);
}

char32_t PackedLine::CharAt(int x) const {
  // Without the cast, a stored 0xe9 would be negative where char is signed and come out as
  // 0xffffffe9.
  if (!wide_) return static_cast<unsigned char>(text_[static_cast<size_t>(x)]);
  char32_t ch;
  std::memcpy(&ch, &text_[static_cast<size_t>(x) * sizeof ch], sizeof ch);
  return ch;
}

display::Ink PackedLine::InkAt(int x) const {
  // Finds the first run that starts after x; the one before it covers x. With runs at 5 and 8,
  // column 6 finds 8 and steps back to 5, while column 3 finds the first run and so has the
  // default ink.
  auto after = std::upper_bound(runs_.begin(), runs_.end(), x,
                                [](int column, const InkRun& run) { return column < run.column; });
  return after == runs_.begin() ? display::Ink{} : std::prev(after)->ink;
}

display::Cell PackedLine::CellAt(int x) const {
  display::Cell cell;
  cell.role = display::Role::Inked;
  if (x < 0 || x >= length_) return cell;
  char32_t ch = CharAt(x);
  cell.wideTail = ch == kTail;
  cell.ch = cell.wideTail ? U' ' : ch;
  cell.ink = InkAt(x);
  for (const Marks& marks : marks_) {
    if (marks.column != x) continue;
    std::copy(std::begin(marks.combining), std::end(marks.combining), cell.combining);
    break;
  }
  return cell;
}

void PackedLine::Unpack(display::Cell* cells, int count) const {
  display::Cell blank;
  blank.role = display::Role::Inked;
  std::fill(cells, cells + count, blank);
  int stored = std::min(length_, count);
  for (int x = 0; x < stored; ++x) {
    char32_t ch = CharAt(x);
    cells[x].wideTail = ch == kTail;
    cells[x].ch = cells[x].wideTail ? U' ' : ch;
  }
  // Walks the runs once instead of searching them for each cell. The last run reaches to the end
  // of what is stored, and runs past a smaller count write nothing.
  for (size_t i = 0; i < runs_.size(); ++i) {
    int end = i + 1 < runs_.size() ? runs_[i + 1].column : stored;
    for (int x = runs_[i].column; x < std::min(end, stored); ++x) cells[x].ink = runs_[i].ink;
  }
  for (const Marks& marks : marks_) {
    // Pack adds marks from left to right, so the later ones lie beyond too.
    if (marks.column >= stored) break;
    std::copy(std::begin(marks.combining), std::end(marks.combining),
              cells[marks.column].combining);
  }
}

size_t PackedLine::HeapBytes() const {
  // A string's first 15 bytes are kept in the string itself.
  size_t text = text_.capacity() > 15 ? text_.capacity() + 1 : 0;
  return text + runs_.capacity() * sizeof(InkRun) + marks_.capacity() * sizeof(Marks);
}

}  // namespace platform::sessions
