// WinInitialize: the first call of the process brings the layers up: the
// chosen display's driver is installed (unless a display is installed
// already: a test's), and the system's window classes are registered, each by the
// layer that owns it (the window manager never names the layers above it).
// Each call hands the desktop the process shows down to the host, which
// claims queue names under it; then the thread gets its anchor block.
#include <mutex>
#include <string>

#include "controls/control_classes.h"
#include "display/display_registry.h"
#include "display/terminal/terminal_driver.h"
#include "host/queues_name_place.h"
#include "os2/windows.h"
#include "pm/anchor_block.h"
#include "pm/window_list_popup.h"
#include "sessions/session_window.h"
#include "shell/display_choice.h"
#include "trace/call_trace.h"
#ifdef QUINTREL_X11
#include "shell/x11_module_loader.h"
#endif

namespace platform::shell {
namespace {

display::DisplayDriver ChosenDriver() {
  DisplayChoice choice = ChooseDisplayForProcess();
  switch (choice.kind) {
    case DisplayKind::Invalid:
      return display::RefusingDriver(choice.error);
    case DisplayKind::X11:
#ifdef QUINTREL_X11
      return LoadX11Driver();
#else
      return display::RefusingDriver("this build has no X11 display");
#endif
    case DisplayKind::Terminal:
      break;
  }
  return display::terminal::TerminalDriver();
}

void BringUpLayers() {
  static std::once_flag once;
  std::call_once(once, [] {
    display::SetDisplayDriver(ChosenDriver());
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
