// The terminal's input read as bytes straight from its descriptor and
// handed to the key decoder, one read at a time.
#pragma once

#include <vector>

#include "display/input_event.h"
#include "display/terminal/key_reader.h"

namespace platform::display::terminal {

class TtyKeyReader {
 public:
  // `escapeDelayMs`: how long the rest of a sequence that has begun is
  // waited for.
  TtyKeyReader(int fd, bool utf8, int escapeDelayMs);

  // Appends the events of every byte that is waiting; never blocks longer
  // than the escape delay. False when the terminal has hung up.
  bool Read(std::vector<InputEvent>& out);

 private:
  int fd_;
  int escapeDelayMs_;
  KeyDecoder decoder_;
};

// The escape delay in milliseconds: ESCDELAY from the environment as the
// terminal library takes it, or `fallback`.
int EscapeDelayMs(int fallback);

}  // namespace platform::display::terminal
