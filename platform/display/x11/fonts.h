// The fonts a display draws with: the system font (proportional, for the
// controls) and a monospace font for the grids of text sessions, at the
// screen's resolution. A character a font lacks is drawn with a font that
// has it, found through fontconfig the first time it is needed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/geometry.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// What the system font is: a fontconfig family and a size in points.
struct FontRequest {
  std::string family = "sans";
  double points = 9;
  std::string gridFamily = "monospace";
};

// The screen's resolution in dots per inch: the Xft.dpi resource where it
// is set, else from the screen's size in millimetres, else 96.
double ScreenDpi(::Display* display, int screen);

class Fonts {
 public:
  // Opens the fonts (a family that does not exist falls back to what
  // fontconfig offers for it, then to "sans", then to the server's
  // "fixed"); null with `error` set when no font at all can be opened.
  static std::unique_ptr<Fonts> Open(::Display* display, int screen, const FontRequest& request,
                                     std::string& error);
  ~Fonts();
  // Forgets the fonts without a call to Xlib (the server is gone).
  void Abandon();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  XftFont* System() const { return system_; }
  // The grid's font in its style (opened when first asked for; the plain
  // one where the style has none).
  XftFont* Grid(bool bold, bool italic);

  double Dpi() const { return dpi_; }
  double PixelSize() const { return pixelSize_; }
  // The average width of "a".."z" and "A".."Z" (rounded), and the height
  // of a line.
  Size CharBox() const { return charBox_; }
  // The grid's cell (its font opened on the first call).
  Size GridBox();
  // True when the system font was the one remembered from an earlier
  // start (fontconfig's configuration not loaded for it).
  bool Remembered() const { return remembered_; }
  // The family of the file fontconfig chose for the system font.
  std::string SystemFamily() const;

  // Calls `run` for each stretch of `text` that one font draws: `base`
  // where it has the characters, else a font that has them.
  using RunFn = std::function<void(XftFont*, const FcChar32*, int)>;
  void ForEachRun(XftFont* base, std::u32string_view text, const RunFn& run);
  // The width `text` takes in `base` (with the fonts that stand in).
  int Width(XftFont* base, std::u32string_view text);

 private:
  Fonts(::Display* display, int screen) : display_(display), screen_(screen) {}
  XftFont* OpenFamily(const std::string& family, int weight, int slant);
  XftFont* StandIn(XftFont* base, char32_t ch);

  ::Display* display_;
  int screen_;
  double dpi_ = 96;
  double pixelSize_ = 12;
  std::string gridFamily_;
  XftFont* system_ = nullptr;
  XftFont* grid_[4] = {};  // plain, bold, italic, bold italic
  bool gridTried_[4] = {};
  std::vector<XftFont*> standIns_;
  std::map<char32_t, XftFont*> standInFor_;
  Size charBox_;
  Size gridBox_;
  bool remembered_ = false;
};

// `text` (UTF-8; a byte of no character stands for itself) as code points.
std::u32string CodePoints(std::string_view text);

}  // namespace platform::display::x11
