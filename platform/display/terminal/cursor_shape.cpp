// The caret's shape on the real terminal.
#include "display/terminal/cursor_shape.h"

#include <term.h>

#include "display/terminal/capabilities.h"

namespace platform::display::terminal {

CursorShapes::CursorShapes(const char* set, const char* reset) {
  if (set == nullptr || set[0] == '\0') return;
  set_ = set;
  // Without Se, DECSCUSR's own 0: the terminal's configured shape.
  reset_ = reset != nullptr && reset[0] != '\0' ? reset : "\033[0 q";
}

std::string CursorShapes::Change(CaretShape shape) {
  if (set_.empty() || shape == shown_) return {};
  shown_ = shape;
  if (shape != CaretShape::Default) changed_ = true;
  return Bytes(shape);
}

std::string CursorShapes::Again() const {
  if (!changed_) return {};
  return Bytes(shown_);
}

// The shapes are numbered as DECSCUSR numbers them; 0 is the terminal's
// own.
std::string CursorShapes::Bytes(CaretShape shape) const {
  const char* bytes = tiparm(set_.c_str(), static_cast<int>(shape));
  return bytes != nullptr ? bytes : std::string();
}

CursorShapes CursorShapesOfTerminal() {
  return CursorShapes(StringCapability("Ss"), StringCapability("Se"));
}

}  // namespace platform::display::terminal
