// The ncurses attributes and colour pair of each role, set up once when
// the terminal opens.
#pragma once

#include <curses.h>

#include "display/screen.h"

namespace platform::display::terminal {

struct CellStyle {
  attr_t attributes = A_NORMAL;
  short pair = 0;
};

class CellStyles {
 public:
  // Defines a colour pair for each role when `colour` is on (start_color()
  // must have been called); attributes only otherwise.
  void Init(bool colour);
  const CellStyle& For(Role role) const;
  // The style of a cell: its role's, plus underline for a mnemonic.
  CellStyle ForCell(const Cell& cell) const;
  // The first colour pair after the roles' own.
  static constexpr int kFirstFreePair = static_cast<int>(Role::Inked) + 2;

 private:
  static constexpr int kRoles = static_cast<int>(Role::Inked) + 1;
  CellStyle styles_[kRoles];
};

}  // namespace platform::display::terminal
