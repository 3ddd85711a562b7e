// Painting: what the window shows after the painter drew, read back from
// the server.
#include <algorithm>
#include <functional>

#include "display/x11/look_colours.h"
#include "x11_fixture.h"

namespace x11_test {
namespace {

using platform::display::ButtonLook;
using platform::display::Edge;
using platform::display::MarkKind;
using platform::display::Painter;
using platform::display::Role;
using platform::display::x11::Rgb;

// The painter draws over the display's connection while these helpers read over the probe's, and
// nothing orders one against the other. So the first look after a paint sits inside PumpUntil,
// which repeats it until the pixels are there; the plain reads that follow rely on that wait.
class PaintingTest : public X11Fixture {
 protected:
  Rgb PixelAt(Window xid, int x, int y) {
    XImage* image = XGetImage(probe_, xid, x, y, 1, 1, AllPlanes, ZPixmap);
    // A value above 24 bits: the pixels below are masked to 0xffffff, so a failed read equals no
    // expected colour and does not pass for black (0) either.
    if (!image) return 0xff000000;
    Rgb pixel = static_cast<Rgb>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return pixel;
  }
  // Pixels of a rectangle that are not `background`.
  int CountOther(Window xid, int x, int y, int cx, int cy, Rgb background) {
    // The rectangle is fetched in one round trip; the image's own coordinates start at 0, whatever
    // x and y are.
    XImage* image = XGetImage(probe_, xid, x, y, static_cast<unsigned>(cx),
                              static_cast<unsigned>(cy), AllPlanes, ZPixmap);
    // -1 fails both kinds of check made with this count, more than 20 and exactly 0, so an
    // unreadable window is not taken for an empty one.
    if (!image) return -1;
    int other = 0;
    for (int j = 0; j < cy; ++j) {
      for (int i = 0; i < cx; ++i) {
        if ((XGetPixel(image, i, j) & 0xffffff) != background) ++other;
      }
    }
    XDestroyImage(image);
    return other;
  }
};

TEST_F(PaintingTest, FillAndTextShowInTheWindow) {
  ShowWindow(1, 0, 0, 200, 100);
  Window xid = Xid(1);
  display_->PaintTopLevel(1, [](Painter& painter) {
    painter.Fill({0, 0, painter.Width(), painter.Height()}, Role::Window);
    painter.Text(10, 10, "Hello, world", Role::Window);
  });
  // The letters' shapes depend on the font, so the test asks only for more than 20 pixels unlike
  // the background.
  EXPECT_TRUE(PumpUntil([&] { return CountOther(xid, 10, 10, 80, 16, 0xcccccc) > 20; }));
  EXPECT_EQ(PixelAt(xid, 150, 80), 0xccccccu);
  // This area, x 100 to 189 and y 40 to 89, is clear of the text and must hold the fill alone.
  EXPECT_EQ(CountOther(xid, 100, 40, 90, 50, 0xcccccc), 0);

  // Shown again from the pixmap when the window comes back, without a
  // new paint.
  XUnmapWindow(probe_, xid);
  XSync(probe_, False);
  XMapWindow(probe_, xid);
  XSync(probe_, False);
  // PumpUntil also reads the display's input, which is how the display learns that the window must
  // be shown again.
  EXPECT_TRUE(PumpUntil([&] { return CountOther(xid, 10, 10, 80, 16, 0xcccccc) > 20; }));
}

// Each part of the look, and a pixel that shows it.
struct LookCase {
  const char* what;
  std::function<void(Painter&)> paint;
  // A negative x asks for the middle of a mark, which depends on the font and is worked out in the
  // test.
  int x, y;
  Rgb expected;
};

TEST_F(PaintingTest, TheLooksColours) {
  const LookCase cases[] = {
      {"entry field background",
       [](Painter& p) {
         p.Fill({20, 20, 60, 20}, Role::Field);
       },
       50, 30, 0xffffff},
      {"sunken border outer top-left",
       [](Painter& p) {
         p.Border({20, 20, 60, 20}, Edge::Sunken, Role::Field);
       },
       30, 20, 0x808080},
      {"sunken border inner top-left",
       [](Painter& p) {
         p.Border({20, 20, 60, 20}, Edge::Sunken, Role::Field);
       },
       30, 21, 0x000000},
      {"raised border top-left",
       [](Painter& p) {
         p.Border({20, 20, 60, 20}, Edge::Raised, Role::Button);
       },
       30, 20, 0xffffff},
      {"raised border bottom-right",
       [](Painter& p) {
         // The rectangle is position and size: rows 20 to 39, so y = 39 is its last row.
         p.Border({20, 20, 60, 20}, Edge::Raised, Role::Button);
       },
       30, 39, 0x000000},
      {"default button outline",
       [](Painter& p) {
         // The third flag draws the outline, seen here on the left edge; the pressed case below
         // sets the second.
         p.PushButton({20, 20, 60, 24}, "OK", Role::Button, ButtonLook{false, false, true});
       },
       20, 30, 0x000000},
      {"pressed button top-left",
       [](Painter& p) {
         p.PushButton({20, 20, 60, 24}, "OK", Role::Button, ButtonLook{false, true, false});
       },
       30, 20, 0x000000},
      {"etched line",
       [](Painter& p) {
         p.Border({20, 20, 60, 30}, Edge::Etched, Role::Border);
       },
       40, 20, 0x808080},
      {"etched line's white",
       [](Painter& p) {
         p.Border({20, 20, 60, 30}, Edge::Etched, Role::Border);
       },
       40, 21, 0xffffff},
      {"selection background",
       [](Painter& p) {
         p.Fill({20, 20, 60, 20}, Role::WindowListActive);
       },
       50, 30, 0x000080},
      {"caret", [](Painter& p) { p.Caret(40, 20); }, 40, 25, 0x000000},
      {"check box face", [](Painter& p) { p.Mark(20, 20, MarkKind::Check, false, Role::Button); },
       25, 25, 0xffffff},
      {"radio button dot", [](Painter& p) { p.Mark(20, 20, MarkKind::Radio, true, Role::Button); },
       -1, -1, 0x000000},
  };
  ShowWindow(1, 0, 0, 120, 80);
  Window xid = Xid(1);
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    display_->PaintTopLevel(1, c.paint);
    int x = c.x;
    int y = c.y;
    if (x < 0) {
      // The middle of the mark.
      int size = std::clamp(display_->CharBox().cy - 2, 9, 64);
      // With a character box 16 high the mark is 14, so x = 20 + 7 = 27 and y = 20 + 1 + 7 = 28.
      x = 20 + size / 2;
      y = 20 + (display_->CharBox().cy - size) / 2 + size / 2;
    }
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, x, y) == c.expected; }, nullptr,
                          std::chrono::milliseconds(1000)))
        << std::hex << "pixel " << PixelAt(xid, x, y);
  }
}

TEST_F(PaintingTest, MnemonicIsUnderlinedAndTakesNoRoom) {
  ShowWindow(1, 0, 0, 200, 60);
  Window xid = Xid(1);
  int plain = 0;
  int marked = 0;
  // Text is measured inside the paint, where there is a painter, and the widths are kept for the
  // comparison after it.
  display_->PaintTopLevel(1, [&](Painter& p) {
    plain = p.TextWidth("Open");
    marked = p.TextWidth("~Open", true);
    p.Text(10, 10, "~Open", Role::Window, true);
  });
  EXPECT_EQ(plain, marked);
  int height = display_->CharBox().cy;
  // The underline: a row under the letters, dark across the first letter.
  EXPECT_TRUE(PumpUntil([&] {
    // The underline's row depends on the font, so the lower half of the character box is searched:
    // rows 18 to 25 for a height of 16.
    for (int y = 10 + height / 2; y < 10 + height; ++y) {
      int dark = 0;
      // Four black pixels side by side, x 11 to 14, count as the line; the text starts at x = 10.
      for (int x = 11; x < 15; ++x) dark += PixelAt(xid, x, y) == 0 ? 1 : 0;
      if (dark == 4) return true;
    }
    return false;
  }));
}

TEST_F(PaintingTest, GridCellsShowTheirInk) {
  using platform::display::Ink;
  ShowWindow(1, 0, 0, 200, 60);
  Window xid = Xid(1);
  const char32_t none[2] = {0, 0};
  int cx = 0;
  display_->PaintTopLevel(1, [&](Painter& p) {
    cx = p.GridBox().cx;
    Ink palette;
    palette.bg = 1;  // the palette's dark red
    p.GridCell(0, 0, U'X', none, palette, false);
    Ink rgb;
    // The flag marks the low 24 bits as a colour of its own instead of a palette index.
    rgb.bg = platform::display::kInkRgb | 0x123456;
    p.GridCell(2, 0, U' ', none, rgb, false);
    Ink reversed;
    // With no colours set, reversing makes the session's foreground the cell's background.
    reversed.attributes = platform::display::kInkReverse;
    p.GridCell(4, 0, U' ', none, reversed, false);
    Ink cube;
    // The 6x6x6 cube starts at index 16 and red counts 36 a step: 16 + 5 * 36 = 196.
    cube.bg = 196;  // the cube's pure red
    p.GridCell(6, 0, U' ', none, cube, true);
  });
  // With a width of 0 the samples below would all fall in the first column.
  ASSERT_GT(cx, 0);
  EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, 0, 0) == 0x800000; }));
  EXPECT_EQ(PixelAt(xid, 2 * cx + 1, 1), 0x123456u);
  // Samples lie one pixel inside their cell: for cx = 8, column 4 is read at x = 33.
  EXPECT_EQ(PixelAt(xid, 4 * cx + 1, 1), platform::display::x11::kSessionForeground);
  // A wide character's cell takes two columns.
  EXPECT_EQ(PixelAt(xid, 7 * cx + 1, 1), 0xff0000u);
}

}  // namespace
}  // namespace x11_test
