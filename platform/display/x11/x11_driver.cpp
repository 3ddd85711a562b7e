/*
 * Supplies the X11 entry for the display registry, pairing a function that opens the display or
 * ends the process with one that names the desktop.
 */
#include "display/x11/x11_driver.h"

#include "display/x11/desktop_identity.h"
#include "display/x11/x11_display.h"

namespace platform::display::x11 {
namespace {

std::unique_ptr<Display> OpenX11Display() {
  std::string error;
  std::unique_ptr<X11Display> display = X11Display::Open(error);
  if (display) return display;
  ExitWithoutDisplay(error);
}

}  // namespace

DisplayDriver X11Driver() { return DisplayDriver{OpenX11Display, ChosenX11Identity}; }

}  // namespace platform::display::x11
