// The drawing interface: what a window paints itself with. A painter draws
// into one window, in the display's own units (the terminal's are cells, a
// graphical display's pixels), from the window's top-left corner, clipped
// to the window and to its parent's client area. Each display renders the
// same calls its own way: the terminal as characters in cells, a graphical
// display in pixels with the system's look.
#pragma once

#include <string_view>

#include "display/geometry.h"
#include "display/screen.h"

namespace platform::display {

// How a border looks.
enum class Edge : uint8_t {
  Line,    // a plain line (a window's border, a box)
  Etched,  // an engraved line (a group box)
  Raised,  // a 3-D border that stands out (a push button)
  Sunken,  // a 3-D border that sinks in (an entry field)
};

// The marks of choice controls.
enum class MarkKind : uint8_t { Radio, Check };

// What a push button face shows beyond its text.
struct ButtonLook {
  bool focused = false;  // the control has the focus
  bool pressed = false;  // held down
  bool isDefault = false;
  bool operator==(const ButtonLook&) const = default;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // Points the painter at another window drawn on the same surface (a
  // child of the window it was made for): `area` is that window's
  // rectangle and `clip` the part of the surface that may be drawn, both in
  // the surface's units from its top-left corner. What follows is drawn
  // from the corner of `area`.
  virtual void Target(const Rect& area, const Rect& clip) = 0;

  // The window's size.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The size of the system font's character box: its average character
  // width and its height (the terminal's is 1 x 1 cell). Dialog units
  // are a quarter of the width and an eighth of the height.
  virtual Size CharBox() const = 0;
  // The width `text` takes when drawn (with `mnemonics`, "~" marks the
  // next letter and takes no room).
  virtual int TextWidth(std::string_view text, bool mnemonics = false) const = 0;

  virtual void Fill(const Rect& rect, Role role) = 0;
  // A horizontal or vertical line from (x0, y0) to (x1, y1), both ends in.
  virtual void Line(int x0, int y0, int x1, int y1, Role role) = 0;
  // A border just inside `rect`.
  virtual void Border(const Rect& rect, Edge edge, Role role) = 0;
  // Text (UTF-8; bytes that are not UTF-8 stand for themselves) with its
  // top-left corner at (x, y), on the role's background; with `mnemonics`,
  // "~" is not shown and the letter after it is underlined. Returns the
  // width drawn.
  virtual int Text(int x, int y, std::string_view text, Role role, bool mnemonics = false) = 0;
  // A push button's face filling `rect`, its text centred on it.
  virtual void PushButton(const Rect& rect, std::string_view text, Role role, ButtonLook look) = 0;
  // The mark of a radio button or check box with its top-left corner at
  // (x, y); returns the width it takes, the gap after it included.
  virtual int Mark(int x, int y, MarkKind kind, bool on, Role role) = 0;
  // Shows that the control drawn in `rect` has the focus (where the role's
  // colours do not show it already).
  virtual void FocusEmphasis(const Rect& rect) = 0;
  // The decoration of a window that the display does not decorate itself:
  // its border and its title bar with `title`. A display that shows each
  // top-level window as a window of its own draws nothing here.
  virtual void WindowFrame(const Rect& rect, std::string_view title, bool active,
                           bool titleBar) = 0;

  // The grid of a text session: cells of GridBox() each, numbered from the
  // window's top-left corner. `wide`: the character takes this cell and the
  // next. `combining` holds its marks (0 where none).
  virtual Size GridBox() const = 0;
  virtual void GridCell(int col, int row, char32_t ch, const char32_t (&combining)[kCellCombining],
                        const Ink& ink, bool wide) = 0;

  // The caret at (x, y), as tall as a line of the system font (or, in a
  // grid, at a cell).
  virtual void Caret(int x, int y, CaretShape shape = CaretShape::Default) = 0;
  virtual void GridCaret(int col, int row, CaretShape shape = CaretShape::Default) = 0;
  // The grid's caret of a window without the keyboard, where the display
  // shows one (a graphical display: a hollow block); the terminal's shows
  // none.
  virtual void GridCaretUnfocused(int /*col*/, int /*row*/) {}
};

}  // namespace platform::display
