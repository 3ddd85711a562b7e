// Colour pairs made with init_extended_pair(), looked up by their colours.
#include "display/terminal/colour_pairs.h"

#include <curses.h>

namespace platform::display::terminal {

namespace {

// Default colours (-1) and 24-bit colour numbers both fit.
uint64_t Key(int fg, int bg) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(fg)) << 32) | static_cast<uint32_t>(bg);
}

}  // namespace

void ColourPairs::Reset(int first) {
  first_ = first;
  limit_ = COLOR_PAIRS;
  StartAgain();
}

void ColourPairs::StartAgain() {
  pairs_.clear();
  next_ = first_;
  full_ = false;
}

int ColourPairs::PairFor(int fg, int bg) {
  auto [at, added] = pairs_.try_emplace(Key(fg, bg), 0);
  if (!added) return at->second;
  if (next_ >= limit_) full_ = true;
  if (full_ || init_extended_pair(next_, fg, bg) != OK) {
    pairs_.erase(at);
    return 0;
  }
  at->second = next_++;
  return at->second;
}

}  // namespace platform::display::terminal
