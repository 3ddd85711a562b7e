// libvterm's own screen layer, as text sessions drew with it before they
// had a screen of their own: the yardstick that a session's screen is held
// to, cell by cell, for the same bytes.
#pragma once

#include <string>

#include "display/screen.h"
#include "sessions/terminal_emulator.h"

struct VTerm;
struct VTermScreen;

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
  platform::Cell CellAt(int x, int y) const;
  void CursorPosition(int& x, int& y) const;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int cols_;
  int rows_;
};

// The cells where `terminal` differs from `reference` (at most `most` of
// them, described), or "" where none does. The ink of a wide character's
// right half is not compared: libvterm's screen leaves there whatever ink
// the cell had before.
std::string ScreenDifferences(const platform::sessions::TerminalEmulator& terminal,
                              const ReferenceScreen& reference, int most = 8);
