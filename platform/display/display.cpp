// What a display does where it does nothing of its own.
#include "display/display.h"

#include "display/cell_painter.h"

namespace platform::display {

int Display::TextWidth(std::string_view text, bool mnemonics) const {
  return TextColumns(text, mnemonics);
}

}  // namespace platform::display
