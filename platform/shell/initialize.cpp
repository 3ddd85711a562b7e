// WinInitialize: the first call of the process brings up the system's
// window classes, each registered by the layer that owns it (the window
// manager never names the layers above it); then the thread gets its
// anchor block.
#include <mutex>

#include "controls/controls.h"
#include "os2/windows.h"
#include "pm/anchor_block.h"
#include "pm/window_list_popup.h"
#include "sessions/session_window.h"
#include "trace/call_trace.h"

namespace platform::shell {
namespace {

void RegisterSystemClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    controls::RegisterControlClasses();
    pm::RegisterWindowListClass();
    sessions::RegisterSessionClass();
  });
}

}  // namespace
}  // namespace platform::shell

HAB APIENTRY WinInitialize(ULONG flOptions) {
  PLATFORM_LOG_CALL("WinInitialize", flOptions);
  platform::shell::RegisterSystemClasses();
  return platform::pm::InitializeAnchorBlock();
}
