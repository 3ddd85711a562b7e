// Pasted bytes as they arrive (in one go or chunk by chunk) cut into the
// display's Paste events: whole characters, at most kPastePiece bytes a
// piece, the first marked pasteBegins and the last pasteEnds, and at most
// a limit of bytes in all (the rest is dropped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/input_event.h"

namespace platform::display::x11 {

// The most bytes one paste delivers.
inline constexpr size_t kMostPasted = 1024 * 1024;

class PastePieces {
 public:
  PastePieces(uint32_t window, size_t most = kMostPasted) : window_(window), most_(most) {}

  // More bytes of the paste; appends the pieces that are complete.
  void Add(std::string_view bytes, std::vector<InputEvent>& out);
  // The paste is over: appends what is left (the last piece), if the
  // paste had any bytes at all.
  void End(std::vector<InputEvent>& out);

 private:
  void Emit(size_t length, bool last, std::vector<InputEvent>& out);

  uint32_t window_;
  size_t most_;
  size_t taken_ = 0;  // bytes accepted so far
  std::string held_;  // accepted, not yet delivered
  bool began_ = false;
  bool full_ = false;
};

}  // namespace platform::display::x11
