// A request to the desktop's window manager: a 32-bit client message about
// `window`, sent to the root window as the window manager conventions ask
// (it is redirected to the window manager).
#pragma once

#include <initializer_list>

#include "display/x11/connection.h"

namespace platform::display::x11 {

// `data` fills the message's five longs from the first (the rest are 0).
void SendToDesktop(const Connection& x, Window window, Atom type, std::initializer_list<long> data);

}  // namespace platform::display::x11
