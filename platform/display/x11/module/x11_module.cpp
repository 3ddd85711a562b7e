// The entries of the X11 display's module.
#include "display/x11/module/x11_module.h"

#include "display/x11/x11_driver.h"

// C linkage keeps the names unmangled, to match the entry strings in x11_module.h; default
// visibility exports them from the module.
#define QUINTREL_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

QUINTREL_MODULE_ENTRY const char* quintrel_x11_module_version() { return QUINTREL_VERSION; }

QUINTREL_MODULE_ENTRY void quintrel_x11_module_driver(platform::display::DisplayDriver* out) {
  *out = platform::display::x11::X11Driver();
}
