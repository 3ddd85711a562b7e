// How each role of the screen model looks on the terminal: colours for a
// colour terminal, attributes alone where colour is off (NO_COLOR, or a
// terminal without colours).
#pragma once

#include <cstddef>  // size_t, for screen.h
#include <cstdint>

#include "display/screen.h"

namespace platform::display::terminal {

// The eight basic terminal colours, in the terminal's own order.
enum class Colour : int8_t {
  Default = -1,
  Black = 0,
  Red,
  Green,
  Yellow,
  Blue,
  Magenta,
  Cyan,
  White,  // light grey on most terminals; bright white with Bold
};

enum Attribute : uint8_t {
  kPlain = 0,
  kBold = 1,
  kReverse = 2,
  kUnderline = 4,
  kDim = 8,
};

struct RoleLook {
  Colour fg = Colour::Default;
  Colour bg = Colour::Default;
  uint8_t attributes = kPlain;
  bool operator==(const RoleLook&) const = default;
};

// The look of `role`; `colour` false gives attributes only.
RoleLook LookOf(Role role, bool colour);

// The attribute added to a cell that carries a mnemonic.
constexpr uint8_t kMnemonicAttribute = kUnderline;

// NO_COLOR asks for no colour when it is set to anything but "".
bool NoColorRequested(const char* value);

}  // namespace platform::display::terminal
