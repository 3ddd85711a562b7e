// The X colours of the display's RGB values, allocated once each.
#pragma once

#include <unordered_map>

#include "display/x11/look_colours.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class ColourCache {
 public:
  ColourCache(::Display* display, Visual* visual, Colormap colormap)
      : display_(display), visual_(visual), colormap_(colormap) {}
  ~ColourCache();
  // Forgets the colours without a call to the server (it is gone).
  void Abandon() { colours_.clear(); }
  ColourCache(const ColourCache&) = delete;
  ColourCache& operator=(const ColourCache&) = delete;

  const XftColor& Get(Rgb rgb);
  unsigned long Pixel(Rgb rgb) { return Get(rgb).pixel; }

 private:
  ::Display* display_;
  Visual* visual_;
  Colormap colormap_;
  std::unordered_map<Rgb, XftColor> colours_;
};

}  // namespace platform::display::x11
