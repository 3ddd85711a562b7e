// Role looks turned into ncurses attributes and colour pairs; pair n+1
// belongs to the role with value n, and to the later roles of its colours.
#include "display/terminal/cell_style.h"

#include "display/terminal/role_look.h"

namespace platform::display::terminal {

namespace {

attr_t CursesAttributes(uint8_t attributes) {
  attr_t result = A_NORMAL;
  if (attributes & kBold) result |= A_BOLD;
  if (attributes & kReverse) result |= A_REVERSE;
  if (attributes & kUnderline) result |= A_UNDERLINE;
  if (attributes & kDim) result |= A_DIM;
  return result;
}

}  // namespace

// Roles of the same colours share one pair (the first of them has it):
// ncurses sends the colours again wherever the pair changes, even to one
// of the same colours.
void CellStyles::Init(bool colour) {
  RoleLook looks[kRoles];
  for (int i = 0; i < kRoles; ++i) {
    looks[i] = LookOf(static_cast<Role>(i), colour);
    styles_[i].attributes = CursesAttributes(looks[i].attributes);
    styles_[i].pair = 0;
    if (!colour) continue;
    int same = 0;
    while (same < i && (looks[same].fg != looks[i].fg || looks[same].bg != looks[i].bg)) ++same;
    if (same < i) {
      styles_[i].pair = styles_[same].pair;
      continue;
    }
    short pair = static_cast<short>(i + 1);
    if (init_pair(pair, static_cast<short>(looks[i].fg), static_cast<short>(looks[i].bg)) == OK)
      styles_[i].pair = pair;
  }
}

const CellStyle& CellStyles::For(Role role) const {
  int index = static_cast<int>(role);
  if (index < 0 || index >= kRoles) index = 0;
  return styles_[index];
}

CellStyle CellStyles::ForCell(const Cell& cell) const {
  CellStyle style = For(cell.role);
  if (cell.mnemonic) style.attributes |= CursesAttributes(kMnemonicAttribute);
  return style;
}

}  // namespace platform::display::terminal
