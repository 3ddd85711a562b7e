// How many colours a text session's cells get on the real terminal, from
// the terminal's description and the environment.
#pragma once

#include <string_view>

namespace platform::display::terminal {

enum class ColourDepth {
  None,       // no colour (NO_COLOR, or a terminal without colours)
  Basic8,     // the eight basic colours
  Basic16,    // and their bright forms
  Palette,    // the 256-colour palette
  Direct,     // 24-bit through the terminal library (0xRRGGBB colour numbers)
  DirectSgr,  // 24-bit by SGR 38;2 / 48;2 of our own, the library keeping 256
};

// What the depth is chosen from.
struct ColourFacts {
  bool colour = false;         // colour is on at all (start_color, NO_COLOR)
  int colours = 0;             // the terminfo "colors" as the library took it
  bool rgbCapability = false;  // terminfo RGB (flag, number or string)
  bool tcFlag = false;         // terminfo Tc, the older name for the same
  std::string_view term;       // TERM
  std::string_view colorTerm;  // COLORTERM
};

// The rule: a description with 2^24 colours takes 24-bit colour numbers;
// RGB or Tc in a description, or COLORTERM "truecolor" or "24bit", says
// that the terminal takes SGR 38;2 although its description counts fewer
// colours. The Linux console never gets 24-bit colour (it shows it wrong),
// nor does GNU screen from the environment alone (COLORTERM passes through
// it from the terminal outside). Otherwise the count of colours decides.
ColourDepth ChooseColourDepth(const ColourFacts& facts);

// The facts of the terminal that the current SCREEN drives, with the
// environment's TERM and COLORTERM; `colour` as the caller found it.
ColourFacts ColourFactsOfTerminal(bool colour);

}  // namespace platform::display::terminal
