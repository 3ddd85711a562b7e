// The last error of each anchor block, and WinGetLastError.
#include "pm/last_error.h"

#include <map>
#include <mutex>
#include <utility>

#include "os2/windows.h"
#include "pm/thread_state.h"
#include "trace/call_trace.h"

namespace platform::pm {
namespace {

std::mutex g_mutex;
std::map<HAB, ERRORID> g_lastErrors;  // under g_mutex

// Reading the last error clears it, as on the system.
ERRORID TakeLastError(HAB hab) {
  std::lock_guard lock(g_mutex);
  auto it = g_lastErrors.find(hab);
  return it == g_lastErrors.end() ? 0 : std::exchange(it->second, 0);
}

}  // namespace

void SetLastErrorOfCurrentThread(ERRORID id) {
  HAB hab = CurrentThread().hab;
  if (hab == NULLHANDLE) return;
  std::lock_guard lock(g_mutex);
  g_lastErrors[hab] = id;
}

void StartLastError(HAB hab) {
  std::lock_guard lock(g_mutex);
  g_lastErrors[hab] = 0;
}

void ForgetLastError(HAB hab) {
  std::lock_guard lock(g_mutex);
  g_lastErrors.erase(hab);
}

}  // namespace platform::pm

ERRORID APIENTRY WinGetLastError(HAB hab) {
  PLATFORM_LOG_CALL("WinGetLastError", hab);
  return platform::pm::TakeLastError(hab);
}
