// The raw key source of the terminal driver: ncurses' get_wch() and its
// mouse events.
#pragma once

#include "display/terminal/key_reader.h"

namespace platform::terminal {

class CursesKeySource : public RawKeySource {
 public:
  RawKey Next() override;
};

}  // namespace platform::terminal
