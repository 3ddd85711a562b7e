// The identity of an X desktop, known without connecting: "x11:" and the
// display's name as host:display.screen (":0" is "x11::0.0").
#pragma once

#include <string>

namespace platform::display::x11 {

std::string IdentityOfDisplay(const char* name);
// The identity of $DISPLAY's desktop.
std::string ChosenX11Identity();

}  // namespace platform::display::x11
