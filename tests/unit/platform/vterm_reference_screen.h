// libvterm's own screen layer, as text sessions drew with it before they
// had a screen of their own: the yardstick that a session's screen is held
// to, cell by cell, for the same bytes.
#pragma once

#include <vterm.h>

#include <string>
#include <vector>

#include "display/screen.h"
#include "sessions/terminal_emulator.h"

class ReferenceScreen {
 public:
  ReferenceScreen(int cols, int rows);
  ~ReferenceScreen();
  ReferenceScreen(const ReferenceScreen&) = delete;
  ReferenceScreen& operator=(const ReferenceScreen&) = delete;

  void Feed(const std::string& bytes);
  // The cell at (x, y) in the shape TerminalEmulator::CellAt gives: the
  // character and up to two combining marks, the ink with every attribute
  // that libvterm's screen keeps.
  platform::display::Cell CellAt(int x, int y) const;
  void CursorPosition(int& x, int& y) const;
  // The lines that scrolled off the top, oldest first, as libvterm's
  // screen hands them on.
  const std::vector<std::vector<platform::display::Cell>>& ScrolledOff() const {
    return scrolledOff_;
  }

 private:
  static int PushLine(int cols, const VTermScreenCell* cells, void* user);

  VTerm* vt_;
  VTermScreen* screen_;
  int cols_;
  int rows_;
  std::vector<std::vector<platform::display::Cell>> scrolledOff_;
};

// The cells where `terminal` differs from `reference` (at most `most` of
// them, described), or "" where none does. The ink of a wide character's
// right half is not compared: libvterm's screen leaves there whatever ink
// the cell had before.
std::string ScreenDifferences(const platform::sessions::TerminalEmulator& terminal,
                              const ReferenceScreen& reference, int most = 8);
// The same for the lines that scrolled off: as many, the same cells.
std::string ScrollbackDifferences(const platform::sessions::TerminalEmulator& terminal,
                                  const ReferenceScreen& reference, int most = 8);
