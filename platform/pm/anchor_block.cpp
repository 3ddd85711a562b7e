// Anchor blocks: the window manager's half of WinInitialize, and
// WinTerminate.
#include "pm/anchor_block.h"

#include <atomic>
#include <mutex>

#include "display/display_registry.h"
#include "os2/windows.h"
#include "pm/last_error.h"
#include "pm/thread_state.h"
#include "trace/call_trace.h"

namespace platform::pm {
namespace {

// Anchor blocks count up from here (0 is none).
constexpr HAB kFirstAnchorBlock = 1;
std::atomic<HAB> g_nextHab{kFirstAnchorBlock};

std::mutex g_mutex;
bool g_displayOwned = false;  // under g_mutex

}  // namespace

HAB InitializeAnchorBlock() {
  auto& thread = CurrentThread();
  if (thread.hab != NULLHANDLE) return thread.hab;
  thread.hab = g_nextHab++;
  StartLastError(thread.hab);
  std::lock_guard lock(g_mutex);
  if (!g_displayOwned) {
    g_displayOwned = true;
    thread.opensDisplay = true;
  }
  return thread.hab;
}

// The calling thread's anchor block ends; true when it opened the display,
// which is then released.
bool EndAnchorBlock(HAB hab) {
  auto& thread = CurrentThread();
  thread.hab = NULLHANDLE;
  bool release = thread.opensDisplay;
  thread.opensDisplay = false;
  ForgetLastError(hab);
  if (release) {
    std::lock_guard lock(g_mutex);
    g_displayOwned = false;
  }
  return release;
}

}  // namespace platform::pm

BOOL APIENTRY WinTerminate(HAB hab) {
  PLATFORM_LOG_CALL("WinTerminate", hab);
  auto& thread = platform::pm::CurrentThread();
  if (hab == NULLHANDLE || hab != thread.hab) return FALSE;
  if (thread.hmq != NULLHANDLE) WinDestroyMsgQueue(thread.hmq);
  if (platform::pm::EndAnchorBlock(hab)) platform::display::ReleaseDisplay();
  return TRUE;
}
