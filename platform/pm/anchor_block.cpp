// Anchor blocks: the window manager's half of WinInitialize, WinTerminate,
// and each anchor block's last error.
#include "pm/anchor_block.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "display/display_registry.h"
#include "os2/windows.h"
#include "os2/winerrors.h"
#include "pm/last_error.h"
#include "pm/thread_state.h"
#include "trace/call_trace.h"

namespace platform::pm {
namespace {

std::mutex g_mutex;
std::map<HAB, ERRORID> g_lastErrors;
// Anchor blocks count up from here (0 is none).
constexpr HAB kFirstAnchorBlock = 1;
std::atomic<HAB> g_nextHab{kFirstAnchorBlock};
bool g_displayOwned = false;  // under g_mutex

}  // namespace

ThreadState& CurrentThread() {
  thread_local ThreadState state;
  return state;
}

namespace {

// Every window lookup asks for the calling thread's id, so each thread asks
// the kernel once. A child of fork() is a new thread that inherits the
// forking thread's copy, which it forgets.
thread_local TID t_tid = 0;

void ForgetTidInChild() { t_tid = 0; }

}  // namespace

TID CurrentTid() {
  if (t_tid == 0) {
    static const bool registered = pthread_atfork(nullptr, nullptr, ForgetTidInChild) == 0;
    (void)registered;
    t_tid = static_cast<TID>(syscall(SYS_gettid));
  }
  return t_tid;
}

void SetLastErrorOfCurrentThread(ERRORID id) {
  HAB hab = CurrentThread().hab;
  if (hab == NULLHANDLE) return;
  std::lock_guard lock(g_mutex);
  g_lastErrors[hab] = id;
}

}  // namespace platform::pm

using platform::pm::CurrentThread;

HAB platform::pm::InitializeAnchorBlock() {
  auto& thread = CurrentThread();
  if (thread.hab != NULLHANDLE) return thread.hab;
  thread.hab = platform::pm::g_nextHab++;
  std::lock_guard lock(platform::pm::g_mutex);
  platform::pm::g_lastErrors[thread.hab] = 0;
  if (!platform::pm::g_displayOwned) {
    platform::pm::g_displayOwned = true;
    thread.opensDisplay = true;
  }
  return thread.hab;
}

BOOL APIENTRY WinTerminate(HAB hab) {
  PLATFORM_LOG_CALL("WinTerminate", hab);
  auto& thread = CurrentThread();
  if (hab == NULLHANDLE || hab != thread.hab) return FALSE;
  if (thread.hmq != NULLHANDLE) WinDestroyMsgQueue(thread.hmq);
  thread.hab = NULLHANDLE;
  bool release = thread.opensDisplay;
  thread.opensDisplay = false;
  {
    std::lock_guard lock(platform::pm::g_mutex);
    platform::pm::g_lastErrors.erase(hab);
    if (release) platform::pm::g_displayOwned = false;
  }
  if (release) platform::ReleaseDisplay();
  return TRUE;
}

ERRORID APIENTRY WinGetLastError(HAB hab) {
  PLATFORM_LOG_CALL("WinGetLastError", hab);
  std::lock_guard lock(platform::pm::g_mutex);
  auto it = platform::pm::g_lastErrors.find(hab);
  if (it == platform::pm::g_lastErrors.end()) return 0;
  // Reading the last error clears it, as on the system.
  return std::exchange(it->second, 0);
}
