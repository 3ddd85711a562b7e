// What every part of the display shares of its X connection: the
// connection, its screen, the atoms, the fonts and the colours.
#pragma once

#include <memory>

#include "display/x11/atoms.h"
#include "display/x11/colour_cache.h"
#include "display/x11/fonts.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

struct Connection {
  ::Display* display = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  Colormap colormap = 0;
  int depth = 0;
  Atoms atoms;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<ColourCache> colours;
  // The latest time the server gave an event of ours (for the selections).
  Time lastEventTime = CurrentTime;
};

}  // namespace platform::display::x11
