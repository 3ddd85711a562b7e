// WinInitialize: the first call of the process brings the layers up: the
// terminal becomes the display driver (unless a display is installed
// already), and the system's window classes are registered, each by the
// layer that owns it (the window manager never names the layers above it).
// Each call hands the desktop the process shows down to the host, which
// claims queue names under it; then the thread gets its anchor block.
#include <mutex>

#include "controls/control_classes.h"
#include "display/display_registry.h"
#include "display/terminal/terminal_driver.h"
#include "host/queues_name_place.h"
#include "os2/windows.h"
#include "pm/anchor_block.h"
#include "pm/window_list_popup.h"
#include "sessions/session_window.h"
#include "trace/call_trace.h"

namespace platform::shell {
namespace {

void BringUpLayers() {
  static std::once_flag once;
  std::call_once(once, [] {
    display::SetDisplayDriver(display::terminal::TerminalDriver());
    controls::RegisterControlClasses();
    pm::RegisterWindowListClass();
    sessions::RegisterSessionClass();
  });
  host::SetQueueDesktop(display::DesktopIdentity());
}

}  // namespace
}  // namespace platform::shell

HAB APIENTRY WinInitialize(ULONG flOptions) {
  PLATFORM_LOG_CALL("WinInitialize", flOptions);
  platform::shell::BringUpLayers();
  return platform::pm::InitializeAnchorBlock();
}
