// The terminal as a display driver: what WinInitialize installs in the
// display registry.
#pragma once

#include "display/display_registry.h"

namespace platform::display::terminal {

// Opens the terminal display (a process that cannot have one says why and
// ends with exit code 1), and names the terminal it would draw on.
DisplayDriver TerminalDriver();

}  // namespace platform::display::terminal
