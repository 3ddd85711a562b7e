// The colour depth: one rule over a few facts, the facts read from the
// terminal's description after start_color().
#include "display/terminal/colour_depth.h"

#include <curses.h>

#include <cstdlib>

#include "display/terminal/capabilities.h"

// Last: it defines the terminal capabilities as macros.
#include <term.h>

namespace platform::display::terminal {

namespace {

constexpr int kDirectColours = 1 << 24;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The Linux console and its variants (linux-16color, linux-basic, ...).
bool IsLinuxConsole(std::string_view term) { return term == "linux" || StartsWith(term, "linux-"); }

// GNU screen's own types (screen, screen-256color, screen.xterm-256color).
bool IsGnuScreen(std::string_view term) {
  return term == "screen" || StartsWith(term, "screen-") || StartsWith(term, "screen.");
}

ColourDepth ByCount(int colours) {
  if (colours >= 256) return ColourDepth::Palette;
  if (colours >= 16) return ColourDepth::Basic16;
  if (colours >= 8) return ColourDepth::Basic8;
  return ColourDepth::None;
}

const char* Text(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

ColourDepth ChooseColourDepth(const ColourFacts& facts) {
  if (!facts.colour) return ColourDepth::None;
  ColourDepth counted = ByCount(facts.colours);
  if (counted == ColourDepth::None || IsLinuxConsole(facts.term)) return counted;
  if (facts.colours >= kDirectColours) return ColourDepth::Direct;
  if (facts.rgbCapability || facts.tcFlag) return ColourDepth::DirectSgr;
  bool saysTrueColour = facts.colorTerm == "truecolor" || facts.colorTerm == "24bit";
  if (saysTrueColour && !IsGnuScreen(facts.term)) return ColourDepth::DirectSgr;
  return counted;
}

ColourFacts ColourFactsOfTerminal(bool colour) {
  ColourFacts facts;
  facts.colour = colour;
  facts.colours = colour ? COLORS : 0;
  facts.rgbCapability =
      FlagCapability("RGB") || NumberCapability("RGB") > 0 || StringCapability("RGB") != nullptr;
  facts.tcFlag = FlagCapability("Tc");
  facts.term = Text(std::getenv("TERM"));
  facts.colorTerm = Text(std::getenv("COLORTERM"));
  return facts;
}

}  // namespace platform::display::terminal
