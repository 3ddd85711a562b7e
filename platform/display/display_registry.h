// The display of this process: one installed (a test's), else one opened
// on first use through the installed driver, and released by WinTerminate.
// The registry names no driver: the layer that brings the platform up
// installs one (WinInitialize installs the terminal's).
#pragma once

#include <memory>
#include <string>

#include "display/display.h"

namespace platform::display {

// A kind of display: how to open one, and the identity of the desktop it
// would show, known without opening it.
struct DisplayDriver {
  std::unique_ptr<Display> (*open)() = nullptr;
  std::string (*desktopIdentity)() = nullptr;
};

// The driver that CurrentDisplay() opens a display with.
void SetDisplayDriver(DisplayDriver driver);

// A display that cannot be had: `why` on standard error after the
// program's name, and the process ends with exit code 1.
[[noreturn]] void ExitWithoutDisplay(const std::string& why);
// A driver that opens no display but says `why` and ends the process so
// (a choice that names no display, a driver that cannot be loaded); its
// desktop is "none".
DisplayDriver RefusingDriver(std::string why);

// The display of this process: the one installed, else a new one from the
// driver; without either, a display of no cells that reads nothing.
Display& CurrentDisplay();
// The display of this process if one is open, else nullptr: for work that
// only matters where something is shown, and must not open a display.
Display* OpenedDisplay();
// Installs `display` in place of the driver's (tests, before WinInitialize).
void InstallDisplay(std::unique_ptr<Display> display);
// Ends the display (WinTerminate); a later CurrentDisplay() opens a new one.
void ReleaseDisplay();

// The identity of the desktop this process shows: the open display's,
// else the one the driver would open; "none" without either.
std::string DesktopIdentity();

}  // namespace platform::display
