/*
 * Draws controls, text and terminal cells on an X canvas with Xft and core X requests. Target sets
 * the origin and clip; the public drawing calls take coordinates relative to that area, and
 * OnSurface or an added area_ origin turns them into canvas coordinates for the private helpers.
 * GridCell merely queues cells of one row, and FlushGrid paints them together. The other drawing
 * calls flush first, so that output keeps the order of the calls. The canvas's GC is shared, so
 * changed line styles and functions are put back after use.
 */
#include "display/x11/pixel_painter.h"

#include <algorithm>

#include "text/mnemonics.h"
#include "text/utf8.h"

namespace platform::display::x11 {

PixelPainter::~PixelPainter() {
  // The queued cells still need the clip, so they are drawn before it is removed.
  FlushGrid();
  if (!clipped_) return;
  // The clip lives in the canvas's GC and XftDraw, not in the painter, and would otherwise cut off
  // whatever is drawn with them next.
  XSetClipMask(x_.display, canvas_.gc, 0);
  XftDrawSetClip(canvas_.draw, nullptr);
}

void PixelPainter::Target(const Rect& area, const Rect& clip) {
  // Queued cells already hold canvas coordinates and belong under the old clip.
  FlushGrid();
  area_ = area;
  int x0 = std::max({area.x, clip.x, 0}), y0 = std::max({area.y, clip.y, 0});
  // The clip is the overlap of area, clip and canvas. Area {10, 10, 100, 50} with clip {0, 0, 60,
  // 200} on a 640 x 480 canvas gives x 10 to 60 and y 10 to 60. Without an overlap the size
  // becomes 0 x 0, which hides everything.
  int x1 = std::min({area.x + area.cx, clip.x + clip.cx, canvas_.width});
  int y1 = std::min({area.y + area.cy, clip.y + clip.cy, canvas_.height});
  XRectangle shown{static_cast<short>(x0), static_cast<short>(y0),
                   static_cast<unsigned short>(std::max(0, x1 - x0)),
                   static_cast<unsigned short>(std::max(0, y1 - y0))};
  XSetClipRectangles(x_.display, canvas_.gc, 0, 0, &shown, 1, Unsorted);
  // Xft does not use the GC's clip, so both must be given the same rectangle.
  XftDrawSetClipRectangles(canvas_.draw, 0, 0, &shown, 1);
  clipped_ = true;
}

void PixelPainter::FillRgb(const Rect& rect, Rgb rgb) {
  // A negative size cast to unsigned would become a huge rectangle.
  if (rect.cx <= 0 || rect.cy <= 0) return;
  XftDrawRect(canvas_.draw, &x_.colours->Get(rgb), rect.x, rect.y, static_cast<unsigned>(rect.cx),
              static_cast<unsigned>(rect.cy));
}

void PixelPainter::Outline(const Rect& rect, Rgb rgb) {
  if (rect.cx <= 0 || rect.cy <= 0) return;
  FillRgb({rect.x, rect.y, rect.cx, 1}, rgb);
  FillRgb({rect.x, rect.y + rect.cy - 1, rect.cx, 1}, rgb);
  FillRgb({rect.x, rect.y, 1, rect.cy}, rgb);
  FillRgb({rect.x + rect.cx - 1, rect.y, 1, rect.cy}, rgb);
}

// Draws two nested one-pixel rings, the outer colours first, and stops when the rectangle has no
// room for the next ring.
void PixelPainter::Bevel(const Rect& r, Rgb topOuter, Rgb topInner, Rgb bottomOuter,
                         Rgb bottomInner) {
  const Rgb top[2] = {topOuter, topInner};
  const Rgb bottom[2] = {bottomOuter, bottomInner};
  for (int i = 0; i < 2; ++i) {
    int w = r.cx - 2 * i;
    int h = r.cy - 2 * i;
    if (w <= 0 || h <= 0) return;
    int x = r.x + i;
    int y = r.y + i;
    FillRgb({x, y + h - 1, w, 1}, bottom[i]);
    FillRgb({x + w - 1, y, 1, h}, bottom[i]);
    // One pixel short, so the top-right and bottom-left corners keep the bottom colour. In a 10 x
    // 10 ring the top covers x 0 to 8, and the right edge owns x 9.
    FillRgb({x, y, w - 1, 1}, top[i]);
    FillRgb({x, y, 1, h - 1}, top[i]);
  }
}

// Takes canvas coordinates. The text may be split into runs with different fonts, so x moves on by
// each run's advance to place the next one.
void PixelPainter::DrawChars(XftFont* base, int x, int baseline, std::u32string_view chars,
                             Rgb rgb) {
  const XftColor& colour = x_.colours->Get(rgb);
  x_.fonts->ForEachRun(base, chars, [&](XftFont* font, const FcChar32* run, int count) {
    XftDrawString32(canvas_.draw, &colour, font, x, baseline, run, count);
    XGlyphInfo extents{};
    XftTextExtents32(x_.display, font, run, count, &extents);
    x += extents.xOff;
  });
}

// Measures the text with its mnemonic marks removed, just as TextAt draws it, so both agree on the
// width.
int PixelPainter::TextWidth(std::string_view text, bool mnemonics) const {
  return x_.fonts->Width(x_.fonts->System(), text::WithoutMnemonics(text, mnemonics).chars);
}

void PixelPainter::Fill(const Rect& rect, Role role) {
  FlushGrid();
  FillRgb(OnSurface(rect), ColoursOf(role).background);
}

void PixelPainter::Line(int x0, int y0, int x1, int y1, Role role) {
  FlushGrid();
  // Both ends are included: x from 3 to 7 is 5 pixels wide. The ends may come in either order, but
  // the line must be horizontal or vertical, because the whole bounding box is filled.
  Rect rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
  FillRgb(OnSurface(rect), ColoursOf(role).text);
}

void PixelPainter::Border(const Rect& within, Edge edge, Role role) {
  FlushGrid();
  Rect rect = OnSurface(within);
  switch (edge) {
    case Edge::Line:
      Outline(rect, ColoursOf(role).text);
      return;
    case Edge::Etched:
      // The white outline lies one pixel right and down, and the grey one is drawn over it. Each
      // is a pixel smaller than the rectangle, so the pair fits exactly.
      Outline({rect.x + 1, rect.y + 1, rect.cx - 1, rect.cy - 1}, kWhite);
      Outline({rect.x, rect.y, rect.cx - 1, rect.cy - 1}, kDarkGrey);
      return;
    case Edge::Raised:
      Bevel(rect, kWhite, kWhite, kBlack, kDarkGrey);
      return;
    case Edge::Sunken:
      Bevel(rect, kDarkGrey, kBlack, kWhite, kLightGrey);
      return;
  }
}

int PixelPainter::Text(int x, int y, std::string_view text, Role role, bool mnemonics) {
  FlushGrid();
  return TextAt(x + area_.x, y + area_.y, text, role, mnemonics);
}

// Takes canvas coordinates, unlike Text; PushButton's face already includes the area's origin, and
// adding it again would shift the label. The background is filled over the text's own width and
// height before the glyphs. Returns that width.
int PixelPainter::TextAt(int x, int y, std::string_view text, Role role, bool mnemonics) {
  text::ShownText shown = text::WithoutMnemonics(text, mnemonics);
  XftFont* font = x_.fonts->System();
  RoleColours colours = ColoursOf(role);
  int width = x_.fonts->Width(font, shown.chars);
  int height = font->ascent + font->descent;
  FillRgb({x, y, width, height}, colours.background);
  int baseline = y + font->ascent;
  DrawChars(font, x, baseline, shown.chars, colours.text);
  for (size_t i = 0; i < shown.chars.size(); ++i) {
    if (!shown.marked[i]) continue;
    std::u32string_view all(shown.chars);
    // The underline starts where the text before the character ends, measured as a string of its
    // own.
    int before = x_.fonts->Width(font, all.substr(0, i));
    int own = x_.fonts->Width(font, all.substr(i, 1));
    // Half the descent below the baseline, at least one pixel, but inside the text box: with
    // ascent 12 and descent 4 it is row 14 of 16; with descent 1 it is pulled up to row 12 of 13.
    int under = std::min(baseline + std::max(1, font->descent / 2), y + height - 1);
    FillRgb({x + before, under, own, 1}, colours.text);
  }
  return width;
}

void PixelPainter::PushButton(const Rect& within, std::string_view text, Role role,
                              ButtonLook look) {
  FlushGrid();
  Rect rect = OnSurface(within);
  RoleColours colours = ColoursOf(role);
  FillRgb(rect, colours.background);
  Rect face = rect;
  if (look.isDefault) {
    Outline(rect, kBlack);
    // The default button's black frame takes one pixel on each side, so the bevel moves inside it.
    face = {rect.x + 1, rect.y + 1, rect.cx - 2, rect.cy - 2};
  }
  if (look.pressed) {
    Bevel(face, kBlack, kDarkGrey, kWhite, kWhite);
  } else {
    Bevel(face, kWhite, kWhite, kBlack, kDarkGrey);
  }
  int width = TextWidth(text, true);
  int height = x_.fonts->CharBox().cy;
  int shift = look.pressed ? 1 : 0;
  // Centred with integer division: a 41 pixel label on an 80 pixel face starts at 19. A label
  // wider than the face sticks out on both sides. A pressed button moves its label by one pixel
  // right and down.
  TextAt(face.x + (face.cx - width) / 2 + shift, face.y + (face.cy - height) / 2 + shift, text,
         role, true);
  // Three pixels in: past the two bevel rings and one pixel of face.
  if (look.focused) FocusAt({face.x + 3 + shift, face.y + 3 + shift, face.cx - 6, face.cy - 6});
}

// Follows the font: a 16 pixel character box gives a mark of 14. The limits keep the drawing
// arithmetic in Mark usable for very small and very large fonts.
int PixelPainter::MarkSize() const { return std::clamp(x_.fonts->CharBox().cy - 2, 9, 64); }

// Centres the mark on a text line that starts at y, and returns its width plus one character box,
// where a label can begin.
int PixelPainter::Mark(int x, int y, MarkKind kind, bool on, Role /*role*/) {
  FlushGrid();
  x += area_.x;
  y += area_.y;
  int size = MarkSize();
  int top = y + (x_.fonts->CharBox().cy - size) / 2;
  Rect box{x, top, size, size};
  ::Display* d = x_.display;
  GC gc = canvas_.gc;
  auto ink = [&](Rgb rgb) { XSetForeground(d, gc, x_.colours->Pixel(rgb)); };
  unsigned s = static_cast<unsigned>(size);
  if (kind == MarkKind::Radio) {
    ink(kWhite);
    XFillArc(d, canvas_.drawable, gc, box.x, box.y, s, s, 0, 360 * 64);
    ink(kDarkGrey);
    // X counts angles in 1/64 degree, anticlockwise from three o'clock, so 45 to 225 degrees is
    // the upper-left half and the next arc the lower-right. Outlines reach one pixel beyond their
    // given size, hence s - 1 where the fill uses s.
    XDrawArc(d, canvas_.drawable, gc, box.x, box.y, s - 1, s - 1, 45 * 64, 180 * 64);
    ink(kWhite);
    XDrawArc(d, canvas_.drawable, gc, box.x, box.y, s - 1, s - 1, 225 * 64, 180 * 64);
    ink(kBlack);
    XDrawArc(d, canvas_.drawable, gc, box.x + 1, box.y + 1, s - 3, s - 3, 45 * 64, 180 * 64);
    if (on) {
      // Makes the dot's size odd: a mark of 13 gives 6 - 1 = 5, placed at 4, with 4 pixels on
      // either side. The ink is still black from the inner arc.
      int dot = std::max(3, size / 2 - (size / 2 + 1) % 2);
      int at = (size - dot) / 2;
      XFillArc(d, canvas_.drawable, gc, box.x + at, box.y + at, static_cast<unsigned>(dot),
               static_cast<unsigned>(dot), 0, 360 * 64);
    }
  } else {
    FillRgb(box, kWhite);
    Bevel(box, kDarkGrey, kBlack, kWhite, kLightGrey);
    if (on) {
      ink(kBlack);
      XSetLineAttributes(d, gc, size >= 14 ? 2 : 1, LineSolid, CapButt, JoinMiter);
      // The tick's points are percentages of the box: at size 14 they are (3, 7), (5, 9) and (10,
      // 3).
      XPoint tick[3] = {
          {static_cast<short>(box.x + size * 25 / 100), static_cast<short>(box.y + size / 2)},
          {static_cast<short>(box.x + size * 42 / 100),
           static_cast<short>(box.y + size * 70 / 100)},
          {static_cast<short>(box.x + size * 75 / 100),
           static_cast<short>(box.y + size * 28 / 100)},
      };
      XDrawLines(d, canvas_.drawable, gc, tick, 3, CoordModeOrigin);
      // One pixel lower again: a bolder tick at small sizes.
      for (XPoint& point : tick) ++point.y;
      XDrawLines(d, canvas_.drawable, gc, tick, 3, CoordModeOrigin);
      // Back to thin lines; the radio arcs and later users of this GC do not set a width
      // themselves.
      XSetLineAttributes(d, gc, 0, LineSolid, CapButt, JoinMiter);
    }
  }
  return size + x_.fonts->CharBox().cx;
}

void PixelPainter::FocusEmphasis(const Rect& rect) {
  FlushGrid();
  FocusAt(OnSurface(rect));
}

// Takes canvas coordinates. LineOnOffDash leaves the gaps unpainted, so the background shows
// between the dots.
void PixelPainter::FocusAt(const Rect& rect) {
  if (rect.cx <= 1 || rect.cy <= 1) return;
  ::Display* d = x_.display;
  GC gc = canvas_.gc;
  static char dots[2] = {1, 1};
  XSetForeground(d, gc, x_.colours->Pixel(kBlack));
  XSetLineAttributes(d, gc, 0, LineOnOffDash, CapButt, JoinMiter);
  XSetDashes(d, gc, 0, dots, 2);
  // XDrawRectangle covers one pixel more than the width and height it is given.
  XDrawRectangle(d, canvas_.drawable, gc, rect.x, rect.y, static_cast<unsigned>(rect.cx - 1),
                 static_cast<unsigned>(rect.cy - 1));
  XSetLineAttributes(d, gc, 0, LineSolid, CapButt, JoinMiter);
}

void PixelPainter::WindowFrame(const Rect& /*rect*/, std::string_view /*title*/, bool /*active*/,
                               bool /*titleBar*/) {
  // The desktop decorates the window.
}

// Resolves the cell's place, colours and font now and leaves the painting to FlushGrid. A wide
// character takes two columns.
void PixelPainter::GridCell(int col, int row, char32_t ch,
                            const char32_t (&combining)[kCellCombining], const Ink& ink,
                            bool wide) {
  Size box = GridBox();
  PendingCell cell;
  cell.rect = OnSurface({col * box.cx, row * box.cy, box.cx * (wide ? 2 : 1), box.cy});
  // The queue holds a single row, so a cell at another height sends the earlier row out first.
  if (!row_.empty() && row_.back().rect.y != cell.rect.y) FlushGrid();
  cell.fg = InkColour(ink.fg, kSessionForeground);
  cell.bg = InkColour(ink.bg, kSessionBackground);
  // Swapped after the defaults are resolved, so reversed default ink becomes black on light grey.
  if (ink.attributes & kInkReverse) std::swap(cell.fg, cell.bg);
  cell.font = x_.fonts->Grid(ink.attributes & kInkBold, ink.attributes & kInkItalic);
  cell.ch = ch;
  std::copy(std::begin(combining), std::end(combining), std::begin(cell.combining));
  cell.attributes = ink.attributes;
  row_.push_back(cell);
}

// Paints the queued row in three passes: backgrounds, glyphs, lines. With backgrounds first, a
// glyph that reaches into the next cell is not covered by that cell's background.
void PixelPainter::FlushGrid() {
  if (row_.empty()) return;
  // The backgrounds: a stretch of cells side by side in one colour at once.
  for (size_t i = 0; i < row_.size();) {
    Rect run = row_[i].rect;
    size_t j = i + 1;
    // The next cell must start exactly where the run ends. Three 8 pixel cells of one colour at x
    // 0, 8 and 16 become one 24 pixel fill; a gap or a column queued twice starts a new run.
    while (j < row_.size() && row_[j].bg == row_[i].bg && row_[j].rect.x == run.x + run.cx) {
      run.cx += row_[j].rect.cx;
      ++j;
    }
    FillRgb(run, row_[i].bg);
    i = j;
  }
  // The glyphs, each placed in its cell (a stand-in font's too), one
  // request for each colour; a mark over its character after its advance.
  XftFont* plain = x_.fonts->Grid(false, false);
  std::vector<std::pair<Rgb, std::vector<XftCharFontSpec>>> byColour;
  for (const PendingCell& cell : row_) {
    // Blank cells need no glyph, but their background and lines are still drawn.
    if (cell.ch == U' ' || cell.ch == 0) continue;
    auto it = std::find_if(byColour.begin(), byColour.end(),
                           [&](const auto& entry) { return entry.first == cell.fg; });
    if (it == byColour.end()) it = byColour.insert(byColour.end(), {cell.fg, {}});
    std::u32string chars(1, cell.ch);
    for (char32_t mark : cell.combining) {
      if (mark != 0) chars.push_back(mark);
    }
    int x = cell.rect.x;
    // The plain font's ascent is used for bold, italic and substitute fonts too, so the row shares
    // one baseline.
    short baseline = static_cast<short>(cell.rect.y + plain->ascent);
    bool marks = chars.size() > 1;
    x_.fonts->ForEachRun(cell.font, chars, [&](XftFont* font, const FcChar32* run, int count) {
      for (int k = 0; k < count; ++k) {
        it->second.push_back(XftCharFontSpec{font, run[k], static_cast<short>(x), baseline});
        // A cell without marks has one glyph, so measuring its advance would be wasted.
        if (marks) {
          XGlyphInfo extents{};
          XftTextExtents32(x_.display, font, run + k, 1, &extents);
          x += extents.xOff;
        }
      }
    });
  }
  for (const auto& [rgb, specs] : byColour) {
    XftDrawCharFontSpec(canvas_.draw, &x_.colours->Get(rgb), specs.data(),
                        static_cast<int>(specs.size()));
  }
  // Lines over the glyphs.
  for (const PendingCell& cell : row_) {
    int baseline = cell.rect.y + plain->ascent;
    if (cell.attributes & kInkUnderline) {
      // One pixel below the baseline, but never below the cell: with y 32, height 16 and ascent 13
      // it is row 46, and the limit is 47.
      FillRgb(
          {cell.rect.x, std::min(baseline + 1, cell.rect.y + cell.rect.cy - 1), cell.rect.cx, 1},
          cell.fg);
    }
    if (cell.attributes & kInkStrike) {
      FillRgb({cell.rect.x, cell.rect.y + cell.rect.cy / 2, cell.rect.cx, 1}, cell.fg);
    }
  }
  // Empties the queue, so the flush at the start of the next drawing call returns at once.
  row_.clear();
}

void PixelPainter::Caret(int x, int y, CaretShape /*shape*/) {
  FlushGrid();
  int width = x_.fonts->Dpi() >= 144 ? 2 : 1;
  FillRgb(OnSurface({x, y, width, x_.fonts->CharBox().cy}), kBlack);
}

void PixelPainter::GridCaret(int col, int row, CaretShape shape) {
  FlushGrid();
  Size box = GridBox();
  Rect cell = OnSurface({col * box.cx, row * box.cy, box.cx, box.cy});
  switch (shape) {
    case CaretShape::BlinkingUnderline:
    case CaretShape::SteadyUnderline:
      FillRgb({cell.x, cell.y + cell.cy - 2, cell.cx, 2}, kSessionForeground);
      return;
    case CaretShape::BlinkingBar:
    case CaretShape::SteadyBar:
      FillRgb({cell.x, cell.y, 2, cell.cy}, kSessionForeground);
      return;
    // The remaining shapes are drawn as a block below.
    default:
      break;
  }
  // A block: the cell's colours inverted.
  ::Display* d = x_.display;
  GC gc = canvas_.gc;
  XSetFunction(d, gc, GXxor);
  // XOR with this value turns white pixels black and black ones white, and a second XOR restores
  // them. It works on what is already painted, which is why the queued cells had to be flushed
  // first.
  XSetForeground(d, gc, x_.colours->Pixel(kWhite) ^ x_.colours->Pixel(kBlack));
  XFillRectangle(d, canvas_.drawable, gc, cell.x, cell.y, static_cast<unsigned>(cell.cx),
                 static_cast<unsigned>(cell.cy));
  // Left at GXxor, later drawing with this GC would invert pixels instead of setting them.
  XSetFunction(d, gc, GXcopy);
}

void PixelPainter::GridCaretUnfocused(int col, int row) {
  FlushGrid();
  Size box = GridBox();
  // A hollow box leaves the character readable.
  Outline(OnSurface({col * box.cx, row * box.cy, box.cx, box.cy}), kSessionForeground);
}

}  // namespace platform::display::x11
