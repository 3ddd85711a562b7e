// The user's character set for Xlib's text conversions and the input
// method: LC_CTYPE from the environment, taken once, when first needed
// (reading the locale's tables costs time that the first frame need not
// wait for).
#pragma once

namespace platform::display::x11 {

void UseUsersLocale();

}  // namespace platform::display::x11
