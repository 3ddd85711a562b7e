// Xlib, Xft and fontconfig as this folder includes them. Xlib defines
// `None` as a macro, which would replace the enumerators of that name in
// the display's own headers (Key::None): it is taken away here and the
// X value is kNoXid.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fontconfig/fontconfig.h>

#undef None

namespace platform::display::x11 {

// X's "no resource" (no window, no atom, no pixmap).
inline constexpr unsigned long kNoXid = 0L;

}  // namespace platform::display::x11
