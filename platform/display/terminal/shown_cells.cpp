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

static_assert(static_cast<uint32_t>(Role::Inked) <= kRoleMask, "a role takes 4 bits");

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

}  // namespace

void ShownCells::Record(const Screen& screen) {
  cols_ = screen.cols;
  rows_ = screen.rows;
  words_.resize(static_cast<size_t>(cols_) * rows_);
  whole_.clear();
  for (size_t i = 0; i < words_.size() && i < screen.cells.size(); ++i) {
    const Cell& cell = screen.cells[i];
    if (FitsWord(cell)) {
      words_[i] = WordOf(cell);
    } else {
      words_[i] = kWhole | static_cast<uint32_t>(whole_.size());
      whole_.push_back(cell);
    }
  }
  if (whole_.capacity() > 2 * whole_.size() + 64) whole_.shrink_to_fit();
}

bool ShownCells::Same(int x, int y, const Cell& cell) const {
  uint32_t word = words_[Index(x, y)];
  if (word & kWhole) return whole_[word & kWholeMask] == cell;
  return FitsWord(cell) && WordOf(cell) == word;
}

Cell ShownCells::At(int x, int y) const {
  uint32_t word = words_[Index(x, y)];
  if (word & kWhole) return whole_[word & kWholeMask];
  Cell cell;
  cell.ch = word & kCharMask;
  cell.role = static_cast<Role>(word >> kRoleShift & kRoleMask);
  cell.mnemonic = (word & kMnemonic) != 0;
  cell.wideTail = (word & kWideTail) != 0;
  return cell;
}

}  // namespace platform::display::terminal
