// The lines that scrolled off the top of a session's primary screen, for a
// view that scrolls back: a ring of at most `limit` packed lines that
// grows as lines come, the oldest making room for the newest once full.
#pragma once

#include <vector>

#include "display/screen.h"
#include "sessions/packed_line.h"

namespace platform::sessions {

// The lines a session keeps when nothing else is asked for.
inline constexpr int kScrollbackLines = 10000;

class Scrollback {
 public:
  explicit Scrollback(int limit = kScrollbackLines);

  int Count() const { return count_; }
  int Limit() const { return limit_; }
  // The lines that left the screen since the start, less those it took
  // back: a view counts its lines from it, so that they stay in place
  // while more scroll off, even once the oldest make room.
  long long Pushed() const { return pushed_; }

  // Keeps cells[0..count), a line that left the top of the screen (with
  // where its text ends when it wrapped, as PackedLine keeps it).
  void Push(const display::Cell* cells, int count, int wrapEnd);
  // The line `back` lines above the screen: 1 for the newest, Count() for
  // the oldest.
  const PackedLine& Line(int back) const;
  // Forgets the newest line (a screen that grows takes it back).
  void DropNewest();
  void Clear();
  // The heap memory the lines hold, in bytes.
  size_t HeapBytes() const;

 private:
  size_t Slot(int fromOldest) const {
    return (start_ + static_cast<size_t>(fromOldest)) % lines_.size();
  }

  std::vector<PackedLine> lines_;  // a ring from start_ once it is full
  size_t start_ = 0;               // the oldest line's slot
  int count_ = 0;
  int limit_;
  long long pushed_ = 0;
};

}  // namespace platform::sessions
