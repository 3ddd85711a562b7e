// The X11 display as a display driver, for the display registry.
#pragma once

#include "display/display_registry.h"

namespace platform::display::x11 {

// Opens the X11 display on $DISPLAY (a process that cannot have one says
// why and ends with exit code 1), and names the desktop it would show.
DisplayDriver X11Driver();

}  // namespace platform::display::x11
