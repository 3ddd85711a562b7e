/*
 * Turns RGB values into allocated Xft colours and keeps them until the cache is destroyed or
 * abandoned, so a value asked for again is answered from the map.
 */
#include "display/x11/colour_cache.h"

namespace platform::display::x11 {

ColourCache::~ColourCache() {
  for (auto& [rgb, colour] : colours_) XftColorFree(display_, visual_, colormap_, &colour);
}

const XftColor& ColourCache::Get(Rgb rgb) {
  auto found = colours_.find(rgb);
  if (found != colours_.end()) return found->second;
  // Widens 8 bits to 16 over the full range: 0x80 becomes 0x8080 and 0xff becomes 0xffff.
  auto channel = [](Rgb value) { return static_cast<unsigned short>((value & 0xff) * 0x101); };
  XRenderColor wanted{channel(rgb >> 16), channel(rgb >> 8), channel(rgb), 0xffff};
  XftColor colour{};
  if (!XftColorAllocValue(display_, visual_, colormap_, &wanted, &colour)) {
    // A full colour map: black or white, whichever is nearer.
    bool light = ((rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff)) > 3 * 0x80;
    colour.pixel = light ? WhitePixel(display_, DefaultScreen(display_))
                         : BlackPixel(display_, DefaultScreen(display_));
    colour.color =
        light ? XRenderColor{0xffff, 0xffff, 0xffff, 0xffff} : XRenderColor{0, 0, 0, 0xffff};
  }
  // The reference stays valid while more colours are added, since unordered_map does not move its
  // elements.
  return colours_.emplace(rgb, colour).first->second;
}

}  // namespace platform::display::x11
