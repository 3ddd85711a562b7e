// Turns the keyboard and mouse input that ncurses reads into input events:
// named keys, typed characters as UTF-8, Alt as an Escape prefix, clicks of
// the first button, and resizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/input_event.h"

namespace platform::terminal {

// One unit of input as the terminal library hands it over.
struct RawKey {
  enum class Kind : uint8_t {
    None,   // nothing more is waiting
    Char,   // value: a character
    Code,   // value: a function key code of the terminal library (KEY_...)
    Click,  // x, y: the first mouse button went down at that cell
  };
  Kind kind = Kind::None;
  uint32_t value = 0;
  int x = 0;
  int y = 0;
};

// Where raw input comes from: ncurses in the driver, a script in tests.
class RawKeySource {
 public:
  virtual ~RawKeySource() = default;
  // The next unit that is already waiting, or Kind::None; never blocks
  // longer than the terminal library's Escape delay.
  virtual RawKey Next() = 0;
};

// Reads `source` until it has nothing more and appends the events.
// Escape sequences that the terminal library did not decode are decoded
// here when they are common xterm keys; control characters without a key
// of their own and unknown sequences are dropped, never typed.
void TranslateKeys(RawKeySource& source, std::vector<InputEvent>& out);

// The UTF-8 bytes of a code point; empty for a surrogate or a value past
// U+10FFFF.
std::string EncodeUtf8(char32_t ch);

}  // namespace platform::terminal
