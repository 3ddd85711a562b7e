// The look of the cells that a text session's program drew, on the real
// terminal: its colours mapped down to the ones the terminal has, its
// attributes kept.
#pragma once

#include <curses.h>

#include <cstdint>

#include "display/screen.h"

namespace platform::terminal {

// The red, green and blue of an ink colour (a palette number or 24-bit).
void RgbOf(uint32_t colour, int& r, int& g, int& b);

// The terminal's colour for an ink colour when it has `available` colours
// (8, 16, 256 or more); -1 for the default colour.
int ColourFor(uint32_t colour, int available);

struct InkLook {
  attr_t attributes = A_NORMAL;
  int pair = 0;
};

// The attributes and colour pair of `ink`; pairs are made as needed (the
// least recently used one is reused when the terminal has no more).
// Without colour: attributes alone.
InkLook LookOfInk(const Ink& ink, bool colour);

}  // namespace platform::terminal
