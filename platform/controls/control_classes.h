// The classes of the system's controls, as the platform brings them up.
#pragma once

#include "os2/base.h"

namespace platform::controls {

// Registers the controls' classes (WC_FRAME, WC_BUTTON, WC_STATIC,
// WC_ENTRYFIELD) with the window manager, when the platform starts.
void RegisterControlClasses();

}  // namespace platform::controls
