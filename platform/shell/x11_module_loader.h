// Loading the X11 display's module when the X display is chosen.
#pragma once

#include "display/display_registry.h"

namespace platform::shell {

// The X11 driver from its module, found beside the program (a build) or in
// the installation's folder for it, never through the environment. Where
// it cannot be loaded, a driver whose opening says why and ends the
// process with exit code 1.
display::DisplayDriver LoadX11Driver();

}  // namespace platform::shell
