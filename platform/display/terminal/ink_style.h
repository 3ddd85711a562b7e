// The look of the cells that a text session's program drew, on the real
// terminal: its colours as they are where the terminal takes 24-bit
// colour numbers, else mapped down to the ones the terminal has; its
// attributes kept.
#pragma once

#include <curses.h>

#include <cstdint>

#include "display/screen.h"
#include "display/terminal/colour_depth.h"
#include "display/terminal/colour_pairs.h"

namespace platform::display::terminal {

// The red, green and blue of an ink colour (a palette number or 24-bit).
void RgbOf(uint32_t colour, int& r, int& g, int& b);

// The terminal's colour for an ink colour when it has `available` colours
// (8, 16, 256 or more); -1 for the default colour.
int ColourFor(uint32_t colour, int available);

struct InkLook {
  attr_t attributes = A_NORMAL;
  int pair = 0;
};

// The colour number of an ink colour for a terminal that takes 24-bit
// colour numbers (0xRRGGBB): the eight basic colours as the terminal's own
// (its description keeps the numbers below 8 for them, some below 16 or
// 256), every other colour as its red, green and blue, one step of green
// added where the value would fall among those low numbers.
int DirectColourFor(uint32_t colour);

// The attributes and colour pair of `ink` at `depth`, the pair made in
// `pairs` as needed (0 once they are full); without colour, attributes
// alone. Strikethrough is not among the library's attributes.
InkLook LookOfInk(const Ink& ink, ColourDepth depth, ColourPairs& pairs);

}  // namespace platform::display::terminal
