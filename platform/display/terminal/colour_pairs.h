// The colour pairs of text sessions' cells: one for each foreground and
// background met, numbered after the roles' own pairs.
//
// The terminal library's alloc_pair() reuses the oldest pair once the
// terminal has no more; the cells that still show with it would then be
// compared, and drawn again, in its new colours. Here a full table is
// started again instead, and the caller repaints the whole screen with the
// pairs made anew.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace platform::display::terminal {

class ColourPairs {
 public:
  // Pairs from `first` up to the last one the terminal has (COLOR_PAIRS).
  void Reset(int first);
  // The pair for `fg` on `bg` (colour numbers as the library takes them),
  // made when new; 0 once the table is full (Full() then tells).
  int PairFor(int fg, int bg);
  bool Full() const { return full_; }
  // Forgets every pair made (the caller then repaints all that used them).
  void StartAgain();
  int Made() const { return next_ - first_; }

 private:
  std::unordered_map<uint64_t, int> pairs_;
  int first_ = 1;
  int next_ = 1;
  int limit_ = 0;  // one past the last pair
  bool full_ = false;
};

}  // namespace platform::display::terminal
