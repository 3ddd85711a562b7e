// The terminal driver, as the display registry opens it.
#include "display/terminal/terminal_driver.h"

#include "display/terminal/terminal_display.h"
#include "display/terminal/terminal_identity.h"

namespace platform::display::terminal {
namespace {

std::unique_ptr<Display> OpenTerminalDisplay() {
  std::string error;
  std::unique_ptr<TerminalDisplay> display = TerminalDisplay::Open(error);
  if (display) return display;
  ExitWithoutDisplay(error);
}

}  // namespace

DisplayDriver TerminalDriver() {
  return DisplayDriver{OpenTerminalDisplay, ChosenTerminalIdentity};
}

}  // namespace platform::display::terminal
