// What the display does with X's errors: a protocol error is logged once
// for each kind to stderr and the program goes on; the loss of the
// connection is only noted (the display stops using it), never an exit.
#pragma once

#include <atomic>
#include <string>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

// Installs the process's handlers (once; later calls do nothing).
void InstallErrorHandlers();

// Makes the loss of `display`'s connection set `lost` instead of ending
// the process. After that, nothing may call Xlib on `display` again.
void WatchConnection(::Display* display, std::atomic<bool>& lost);

// Forgets which errors were logged (tests that look for the first line).
void ForgetLoggedErrors();

// The line logged for an error code and the request that caused it.
std::string ErrorLine(int errorCode, int requestCode);

}  // namespace platform::display::x11
