// The painter of a graphical display: draws the controls in pixels with
// the system's look into a window's backing pixmap.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/painter.h"
#include "display/x11/connection.h"
#include "display/x11/look_colours.h"

namespace platform::display::x11 {

// Where a painter draws: a pixmap, its Xft drawable and a GC of its own.
struct Canvas {
  Drawable drawable = 0;
  XftDraw* draw = nullptr;
  GC gc = nullptr;
  int width = 0;
  int height = 0;
};

class PixelPainter final : public Painter {
 public:
  PixelPainter(Connection& connection, const Canvas& canvas)
      : x_(connection), canvas_(canvas), area_{0, 0, canvas.width, canvas.height} {}
  ~PixelPainter() override;

  void Target(const Rect& area, const Rect& clip) override;
  int Width() const override { return area_.cx; }
  int Height() const override { return area_.cy; }
  Size CharBox() const override { return x_.fonts->CharBox(); }
  int TextWidth(std::string_view text, bool mnemonics = false) const override;

  void Fill(const Rect& rect, Role role) override;
  void Line(int x0, int y0, int x1, int y1, Role role) override;
  void Border(const Rect& rect, Edge edge, Role role) override;
  int Text(int x, int y, std::string_view text, Role role, bool mnemonics = false) override;
  void PushButton(const Rect& rect, std::string_view text, Role role, ButtonLook look) override;
  int Mark(int x, int y, MarkKind kind, bool on, Role role) override;
  void FocusEmphasis(const Rect& rect) override;
  void WindowFrame(const Rect& rect, std::string_view title, bool active, bool titleBar) override;

  Size GridBox() const override { return x_.fonts->GridBox(); }
  void GridCell(int col, int row, char32_t ch, const char32_t (&combining)[kCellCombining],
                const Ink& ink, bool wide) override;

  void Caret(int x, int y, CaretShape shape = CaretShape::Default) override;
  void GridCaret(int col, int row, CaretShape shape = CaretShape::Default) override;
  void GridCaretUnfocused(int col, int row) override;

 private:
  // The public calls take the target window's coordinates; the private
  // ones the surface's.
  Rect OnSurface(const Rect& rect) const {
    return Rect{rect.x + area_.x, rect.y + area_.y, rect.cx, rect.cy};
  }
  int TextAt(int x, int y, std::string_view text, Role role, bool mnemonics);
  void FocusAt(const Rect& rect);
  void FillRgb(const Rect& rect, Rgb rgb);
  void Outline(const Rect& rect, Rgb rgb);
  // Two-pixel 3-D edges: the outer and inner lines of the top and left
  // sides, then of the bottom and right sides.
  void Bevel(const Rect& rect, Rgb topOuter, Rgb topInner, Rgb bottomOuter, Rgb bottomInner);
  void DrawChars(XftFont* font, int x, int baseline, std::u32string_view chars, Rgb rgb);
  int MarkSize() const;
  // The grid's cells of one row wait here and are drawn together: one
  // fill for each stretch of a background, one request for the glyphs of
  // each colour. Any other drawing draws them first.
  struct PendingCell {
    Rect rect;
    Rgb fg = 0;
    Rgb bg = 0;
    XftFont* font = nullptr;
    char32_t ch = 0;
    char32_t combining[kCellCombining] = {};
    uint8_t attributes = 0;
  };
  void FlushGrid();

  Connection& x_;
  Canvas canvas_;
  Rect area_;
  bool clipped_ = false;
  std::vector<PendingCell> row_;
};

}  // namespace platform::display::x11
