// A cell's 16 bits: the character's code in the low 9 (U+0000 to U+017F as
// themselves, the box-drawing block U+2500 to U+257F after them), the role
// in the next 4, then the mnemonic mark and the wide-character tail; a last
// bit says the low 15 number a word of the cell's row instead.
// A cell's word: the character in the low 21 bits (all of Unicode), the
// role in the next 4, then the mnemonic mark, the wide-character tail, and
// a last bit that says the low 27 bits number a whole cell kept beside.
#include "display/terminal/shown_cells.h"

namespace platform::display::terminal {
namespace {

constexpr uint32_t kCharBits = 21;
constexpr uint32_t kCharMask = (1u << kCharBits) - 1;
constexpr uint32_t kRoleShift = kCharBits;
constexpr uint32_t kRoleMask = 0xF;
constexpr uint32_t kMnemonic = 1u << 25;
constexpr uint32_t kWideTail = 1u << 26;
constexpr uint32_t kWhole = 1u << 27;
constexpr uint32_t kWholeMask = kWhole - 1;

constexpr uint16_t kSmallCodeMask = 0x1FF;
constexpr int kSmallRoleShift = 9;
constexpr uint16_t kSmallMnemonic = 1u << 13;
constexpr uint16_t kSmallWideTail = 1u << 14;
constexpr uint16_t kSmallWord = 1u << 15;
constexpr uint16_t kSmallWordMask = kSmallWord - 1;
constexpr char32_t kLatinEnd = 0x180;
constexpr char32_t kBoxFirst = 0x2500;
constexpr char32_t kBoxEnd = 0x2580;

static_assert(static_cast<uint32_t>(Role::Inked) <= kRoleMask, "a role takes 4 bits");
static_assert(kLatinEnd + (kBoxEnd - kBoxFirst) <= kSmallCodeMask + 1, "the codes take 9 bits");

// True when the word alone says all of `cell`.
bool FitsWord(const Cell& cell) {
  return cell.ch <= kCharMask && cell.combining[0] == 0 && cell.combining[1] == 0 &&
         cell.ink == Ink{};
}

uint32_t WordOf(const Cell& cell) {
  return static_cast<uint32_t>(cell.ch) |
         (static_cast<uint32_t>(cell.role) & kRoleMask) << kRoleShift |
         (cell.mnemonic ? kMnemonic : 0) | (cell.wideTail ? kWideTail : 0);
}

// The 16-bit code of a character, or -1 when it has none.
int SmallCode(char32_t ch) {
  if (ch < kLatinEnd) return static_cast<int>(ch);
  if (ch >= kBoxFirst && ch < kBoxEnd) return static_cast<int>(kLatinEnd + (ch - kBoxFirst));
  return -1;
}

char32_t CharOfSmallCode(uint16_t code) {
  return code < kLatinEnd ? code : kBoxFirst + (code - kLatinEnd);
}

// True when 16 bits say all of `cell`; `small` is then set.
bool FitsSmall(const Cell& cell, uint16_t& small) {
  int code = SmallCode(cell.ch);
  if (code < 0 || !FitsWord(cell)) return false;
  small = static_cast<uint16_t>(static_cast<unsigned>(code) |
                                (static_cast<unsigned>(cell.role) & kRoleMask) << kSmallRoleShift |
                                (cell.mnemonic ? kSmallMnemonic : 0u) |
                                (cell.wideTail ? kSmallWideTail : 0u));
  return true;
}

Cell CellOfWord(uint32_t word) {
  Cell cell;
  cell.ch = word & kCharMask;
  cell.role = static_cast<Role>(word >> kRoleShift & kRoleMask);
  cell.mnemonic = (word & kMnemonic) != 0;
  cell.wideTail = (word & kWideTail) != 0;
  return cell;
}

}  // namespace

void ShownCells::Record(const Screen& screen) {
  cols_ = screen.cols;
  rows_ = screen.rows;
  smalls_.resize(static_cast<size_t>(cols_) * rows_);
  rowWords_.resize(static_cast<size_t>(rows_));
  words_.clear();
  whole_.clear();
  for (int y = 0; y < rows_; ++y) {
    rowWords_[y] = static_cast<uint32_t>(words_.size());
    for (int x = 0; x < cols_; ++x) {
      size_t i = Index(x, y);
      if (i >= screen.cells.size()) break;
      const Cell& cell = screen.cells[i];
      uint16_t small = 0;
      if (FitsSmall(cell, small) || words_.size() - rowWords_[y] > kSmallWordMask) {
        // (A row of more than 32K cells that need words keeps the rest as
        // blanks: no terminal is that wide.)
        smalls_[i] = small;
        continue;
      }
      smalls_[i] = static_cast<uint16_t>(kSmallWord | (words_.size() - rowWords_[y]));
      if (FitsWord(cell)) {
        words_.push_back(WordOf(cell));
      } else {
        words_.push_back(kWhole | static_cast<uint32_t>(whole_.size()));
        whole_.push_back(cell);
      }
    }
  }
  if (words_.capacity() > 2 * words_.size() + 64) words_.shrink_to_fit();
  if (whole_.capacity() > 2 * whole_.size() + 64) whole_.shrink_to_fit();
}

uint32_t ShownCells::WordAt(int y, uint16_t small) const {
  return words_[rowWords_[y] + (small & kSmallWordMask)];
}

bool ShownCells::Same(int x, int y, const Cell& cell) const {
  uint16_t small = smalls_[Index(x, y)];
  if ((small & kSmallWord) == 0) {
    uint16_t its = 0;
    return FitsSmall(cell, its) && its == small;
  }
  uint32_t word = WordAt(y, small);
  if (word & kWhole) return whole_[word & kWholeMask] == cell;
  return FitsWord(cell) && WordOf(cell) == word;
}

Cell ShownCells::At(int x, int y) const {
  uint16_t small = smalls_[Index(x, y)];
  if ((small & kSmallWord) == 0) {
    Cell cell;
    cell.ch = CharOfSmallCode(small & kSmallCodeMask);
    cell.role = static_cast<Role>(small >> kSmallRoleShift & kRoleMask);
    cell.mnemonic = (small & kSmallMnemonic) != 0;
    cell.wideTail = (small & kSmallWideTail) != 0;
    return cell;
  }
  uint32_t word = WordAt(y, small);
  if (word & kWhole) return whole_[word & kWholeMask];
  return CellOfWord(word);
}

}  // namespace platform::display::terminal
