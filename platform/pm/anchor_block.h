// The anchor block of a thread, as WinInitialize makes it.
#pragma once

#include "os2/base.h"

namespace platform::pm {

// Gives the calling thread its anchor block (the one it has, if any); the
// first thread to get one opens the display. The window manager's half of
// WinInitialize: the other half registers the classes of every layer.
HAB InitializeAnchorBlock();

// Ends the calling thread's anchor block `hab` (WinTerminate); true when
// its thread opened the display, which the caller then releases.
bool EndAnchorBlock(HAB hab);

}  // namespace platform::pm
