// What the terminal library cannot draw for a text session's cell, written
// after its update as bytes of our own: strikethrough (the terminal's
// description names smxx for it; the library has no such attribute), and
// 24-bit colour by SGR 38;2 and 48;2 where the terminal takes them but its
// description counts fewer colours.
//
// The library has drawn these cells too, without what it lacks; they are
// written again over its output, each whole (character, marks, attributes
// and colours), and its beliefs are kept true: the attributes are set
// through its own vid_puts(), so that it knows them as it goes, and are
// normal at the end as after its update; the cursor goes back to where it
// left it. A cell is written again whenever the library may have written
// over it: in a row it updated, or below one where it may clear the rest
// of the screen.
#pragma once

#include <curses.h>

#include <string>
#include <vector>

#include "display/screen.h"
#include "display/terminal/colour_depth.h"
#include "display/terminal/ink_style.h"
#include "display/terminal/session_glyph.h"

namespace platform::display::terminal {

class CellOverlay {
 public:
  // Reads what the terminal offers from its description (the current
  // SCREEN's).
  void Init(ColourDepth depth);
  // Anything at all may need writing on this terminal.
  bool Active() const { return strike_ || trueColour_; }
  // A session cell that the library cannot draw as it is meant.
  bool Wants(const Cell& cell) const;
  // A cell to write at column x, row y, with its glyph and the library's
  // look of it.
  void Add(int x, int y, const Cell& cell, const SessionGlyph& glyph, const InkLook& look);
  bool Empty() const { return cells_.empty(); }
  // The bytes for every cell added (then forgotten), ending with the
  // attributes normal and the cursor at row `cursorY`, column `cursorX`.
  std::string Take(int cursorY, int cursorX);

 private:
  struct Look {
    attr_t attributes = A_NORMAL;
    int pair = 0;
    bool strike = false;
    int fg = -1;  // 0xRRGGBB sent by SGR 38;2, or -1
    int bg = -1;  // the same for 48;2
    bool operator==(const Look&) const = default;
  };
  struct Pending {
    int x, y;
    SessionGlyph glyph;
    Look look;
  };

  const char* strikeOn_ = nullptr;  // smxx
  const char* normal_ = nullptr;    // sgr0
  const char* cup_ = nullptr;
  bool strike_ = false;
  bool trueColour_ = false;
  bool lastCellScrolls_ = false;  // writing the bottom-right cell scrolls
  std::vector<Pending> cells_;
};

}  // namespace platform::display::terminal
