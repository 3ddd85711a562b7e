// Colours kept where the terminal takes 24-bit colour numbers, else mapped
// down: 24-bit to the nearest of the 256-colour palette, the palette to
// the nearest of the 16 or 8 basic colours.
#include "display/terminal/ink_style.h"

#include <climits>
#include <cstdlib>

namespace platform::display::terminal {
namespace {

// The basic sixteen, as xterm shows them.
constexpr int kBasic[16][3] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                               {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                               {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                               {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
// The steps are uneven: 95 from the first level to the second, then 40 each, so the nearest level
// has to be searched for, not divided out.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The squared distance, which orders colours as the true one would; at most 3 * 255 * 255 =
// 195075, well within an int.
int Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// Only the first `count` entries compete, and a tie keeps the lower number.
int NearestBasic(int r, int g, int b, int count) {
  int best = 0, bestDistance = INT_MAX;
  for (int i = 0; i < count; ++i) {
    int d = Distance(r, g, b, kBasic[i][0], kBasic[i][1], kBasic[i][2]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// A value halfway between two levels keeps the lower: 115 is 20 from both 95 and 135 and gives
// index 1.
int NearestLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(value - kCubeLevels[i]) < std::abs(value - kCubeLevels[best])) best = i;
  return best;
}

// The nearest colour of the 240 above the basic sixteen: the cube or the
// grey ramp.
int NearestExtended(int r, int g, int b) {
  int ri = NearestLevel(r), gi = NearestLevel(g), bi = NearestLevel(b);
  int cube = 16 + 36 * ri + 6 * gi + bi;
  int cubeDistance = Distance(r, g, b, kCubeLevels[ri], kCubeLevels[gi], kCubeLevels[bi]);
  int grey = (r + g + b) / 3;
  // The ramp runs from 8 to 238 in steps of 10, and adding 5 rounds to the nearest step: grey 100
  // gives step 9, level 98. The ends are clamped to keep the step within 0..23.
  int step = grey < 8 ? 0 : grey > 238 ? 23 : (grey - 8 + 5) / 10;
  int level = 8 + 10 * step;
  int greyDistance = Distance(r, g, b, level, level, level);
  // On a tie the cube wins. For (8, 8, 8) the cube offers black at distance 192 and the ramp an
  // exact match, so the result is 232.
  return greyDistance < cubeDistance ? 232 + step : cube;
}

}  // namespace

void RgbOf(uint32_t colour, int& r, int& g, int& b) {
  if (colour & kInkRgb) {
    r = (colour >> 16) & 0xff;
    g = (colour >> 8) & 0xff;
    b = colour & 0xff;
  } else if (colour < 16) {
    r = kBasic[colour][0];
    g = kBasic[colour][1];
    b = kBasic[colour][2];
  } else if (colour < 232) {
    // The inverse of the cube number in NearestExtended: 208 gives n = 192, levels 5, 2 and 0,
    // hence (255, 135, 0).
    int n = static_cast<int>(colour) - 16;
    r = kCubeLevels[n / 36];
    g = kCubeLevels[(n / 6) % 6];
    b = kCubeLevels[n % 6];
  } else {
    r = g = b = 8 + 10 * (static_cast<int>(colour & 0xff) - 232);
  }
}

int ColourFor(uint32_t colour, int available) {
  if (colour == kInkDefault) return -1;
  bool rgb = (colour & kInkRgb) != 0;
  if (!rgb && colour < 256 && static_cast<int>(colour) < available) return static_cast<int>(colour);
  int r, g, b;
  RgbOf(colour, r, g, b);
  if (available >= 256) return NearestExtended(r, g, b);
  // Taken by number, as the nearest colour can change the hue: bright black (127, 127, 127) lies
  // closer to yellow (205, 205, 0) than to black.
  if (!rgb && colour < 16) return static_cast<int>(colour) % 8;  // bright to plain
  return NearestBasic(r, g, b, available >= 16 ? 16 : 8);
}

int DirectColourFor(uint32_t colour) {
  if (colour == kInkDefault) return -1;
  // Palette numbers 8 to 15 do not pass here; they go out as red, green and blue, 9 as 0xff0000.
  if (!(colour & kInkRgb) && colour < 8) return static_cast<int>(colour);
  int r, g, b;
  RgbOf(colour, r, g, b);
  int value = (r << 16) | (g << 8) | b;
  // Only colours without red and green fall this low: 0x000080 becomes 0x000180.
  return value < 256 ? value | 0x100 : value;
}

InkLook LookOfInk(const Ink& ink, ColourDepth depth, ColourPairs& pairs) {
  InkLook look;
  if (ink.attributes & kInkBold) look.attributes |= A_BOLD;
  if (ink.attributes & kInkUnderline) look.attributes |= A_UNDERLINE;
  if (ink.attributes & kInkReverse) look.attributes |= A_REVERSE;
  if (ink.attributes & kInkBlink) look.attributes |= A_BLINK;
#ifdef A_ITALIC
  if (ink.attributes & kInkItalic) look.attributes |= A_ITALIC;
#endif
  // Returning here leaves pair 0 and asks nothing of `pairs`.
  if (depth == ColourDepth::None) return look;
  bool direct = depth == ColourDepth::Direct;
  int fg = direct ? DirectColourFor(ink.fg) : ColourFor(ink.fg, COLORS);
  int bg = direct ? DirectColourFor(ink.bg) : ColourFor(ink.bg, COLORS);
  // A session's default colours are those of a text console: light grey
  // on black.
  if (fg < 0) fg = COLOR_WHITE;
  if (bg < 0) bg = COLOR_BLACK;
  look.pair = pairs.PairFor(fg, bg);
  return look;
}

}  // namespace platform::display::terminal
