// The system font as fontconfig chose it last time, remembered in the
// user's cache, so that a start opens it without loading fontconfig's
// configuration: the largest cost on the way to the first frame. The
// choice is kept with what it depends on (the family and size asked for,
// the resolution, Xft's resources, fontconfig's environment and the times
// its configuration and caches last changed); when any of that differs,
// fontconfig chooses again and the new choice is remembered.
#pragma once

#include <string>

#include "display/x11/fonts.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// What the choice of the system font depends on, as one line.
std::string FontChoiceKey(::Display* display, const FontRequest& request, double dpi);

// The font remembered for `key`, opened; nullptr when none is remembered
// for it or it cannot be opened (its file gone).
XftFont* OpenRememberedFont(::Display* display, const std::string& key);

// Remembers `font` (its pattern, without the character set and languages
// that the font's file gives again) as the choice for `key`. Nothing is
// written where the user has no cache folder.
void RememberFont(const std::string& key, const XftFont* font);

}  // namespace platform::display::x11
