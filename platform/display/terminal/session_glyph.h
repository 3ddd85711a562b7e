// What a text session's cell shows on the real terminal: its character
// with the combining marks on it, or a stand-in where the terminal cannot
// show the character as the session's grid placed it.
#pragma once

#include <cstddef>  // size_t, for screen.h

#include "display/screen.h"

namespace platform::display::terminal {

struct SessionGlyph {
  // The base and its marks, ended by L'\0': what setcchar() takes.
  wchar_t text[1 + kCellCombining + 1] = {};
  // A character two columns wide that the terminal cannot show whole: its
  // stand-in takes the left cell and a blank the right one.
  bool blankAfter = false;
  int span = 1;  // the columns the text takes on the terminal
};

// The glyph of `cell`; `wide`: the cell after it is its right half;
// `roomForTwo`: the terminal has a column right of it. Marks come only in
// a UTF-8 terminal, and only those that take no column of their own.
SessionGlyph GlyphOfSessionCell(const Cell& cell, bool wide, bool utf8, bool roomForTwo);

}  // namespace platform::display::terminal
