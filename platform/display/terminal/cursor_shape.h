// The caret's shape on the real terminal: DECSCUSR (CSI n SP q) as the
// terminal's own description spells it (Ss), sent only when the shape
// changes, and the way back to the terminal's own shape (Se) for the end.
#pragma once

#include <string>

#include "display/screen.h"

namespace platform::display::terminal {

class CursorShapes {
 public:
  // `set` and `reset` are the terminal's Ss and Se, or null where its
  // description has none; without Ss the shape is never touched.
  CursorShapes(const char* set = nullptr, const char* reset = nullptr);

  // The bytes that show `shape` now: empty when it is shown already or the
  // terminal cannot change it. Default is the terminal's own shape.
  std::string Change(CaretShape shape);
  // The bytes that show the shape last asked for once more, for a terminal
  // that was given back or changed meanwhile: empty while the terminal's
  // own shape was never changed (or cannot be).
  std::string Again() const;
  // True once a shape other than the terminal's own has been sent.
  bool Changed() const { return changed_; }
  // The bytes that give the terminal its own shape back (empty when it
  // cannot change shape).
  const std::string& Reset() const { return reset_; }

 private:
  std::string Bytes(CaretShape shape) const;

  std::string set_;
  std::string reset_;
  CaretShape shown_ = CaretShape::Default;
  bool changed_ = false;
};

// The shapes of the terminal that the terminal library has set up now.
CursorShapes CursorShapesOfTerminal();

}  // namespace platform::display::terminal
