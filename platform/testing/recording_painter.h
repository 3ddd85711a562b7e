// A painter for tests: draws nothing and records each call as a short
// readable line, such as `PushButton 0,0 40x1 "~Run" Button focused`. Its
// character box can be set to a pixel-like size (7 x 16) to show that a
// window derives its places from the box rather than from cells; widths of
// text are its columns times the box's width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/painter.h"

namespace platform::testing {

class RecordingPainter : public display::Painter {
 public:
  RecordingPainter(display::Size window, display::Size charBox = {1, 1})
      : window_(window), charBox_(charBox) {}

  // Every call since the last Take, in order.
  std::vector<std::string> Take();
  // The width Mark returns (four boxes unless set).
  void SetMarkWidth(int width) { markWidth_ = width; }

  // Recorded as "Target x,y cxXcy clip x,y cxXcy"; the window's size
  // becomes the area's.
  void Target(const display::Rect& area, const display::Rect& clip) override;
  int Width() const override { return window_.cx; }
  int Height() const override { return window_.cy; }
  display::Size CharBox() const override { return charBox_; }
  int TextWidth(std::string_view text, bool mnemonics = false) const override;

  void Fill(const display::Rect& rect, display::Role role) override;
  void Line(int x0, int y0, int x1, int y1, display::Role role) override;
  void Border(const display::Rect& rect, display::Edge edge, display::Role role) override;
  int Text(int x, int y, std::string_view text, display::Role role,
           bool mnemonics = false) override;
  void PushButton(const display::Rect& rect, std::string_view text, display::Role role,
                  display::ButtonLook look) override;
  int Mark(int x, int y, display::MarkKind kind, bool on, display::Role role) override;
  void FocusEmphasis(const display::Rect& rect) override;
  void WindowFrame(const display::Rect& rect, std::string_view title, bool active,
                   bool titleBar) override;

  display::Size GridBox() const override { return charBox_; }
  void GridCell(int col, int row, char32_t ch, const char32_t (&combining)[display::kCellCombining],
                const display::Ink& ink, bool wide) override;

  void Caret(int x, int y, display::CaretShape shape = display::CaretShape::Default) override;
  void GridCaret(int col, int row,
                 display::CaretShape shape = display::CaretShape::Default) override;

 private:
  display::Size window_;
  display::Size charBox_;
  int markWidth_ = -1;
  std::vector<std::string> calls_;
};

// The name of a role, as the recording writes it ("ButtonFocused").
const char* RoleName(display::Role role);

}  // namespace platform::testing
