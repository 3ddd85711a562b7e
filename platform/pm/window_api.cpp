// The public operations on single windows: window words, texts, the
// owning process, focus, destruction and the alarm.
#include <unistd.h>

#include <cstring>

#include "os2/windows.h"
#include "os2/winerrors.h"
#include "pm/last_error.h"
#include "pm/text.h"
#include "pm/thread_state.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "trace/call_trace.h"

using namespace platform::pm;

namespace {

// Nearly every call here logs its arguments, then resolves its handle through this helper, which
// records PMERR_INVALID_HWND for the calling thread when no window is found, so callers only
// return their own failure value. The ULONG and pointer calls share one field, the window's user
// word. Focus and the alarm are handed on to the window manager.
Window* FindOrFail(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (w == nullptr) SetLastErrorOfCurrentThread(MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HWND));
  return w;
}

}  // namespace

BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
  PLATFORM_LOG_CALL("WinDestroyWindow", hwnd);
  if (FindOrFail(hwnd) == nullptr) return FALSE;
  return DestroyWindow(hwnd) ? TRUE : FALSE;
}

// A stale handle is an ordinary answer here, so this bypasses FindOrFail and records no error
// itself.
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd) {
  PLATFORM_LOG_CALL("WinIsWindow", hab, hwnd);
  // Any thread may ask, not only the window's own (a thread that posts to
  // a window checks it is still there).
  return QueueOfWindow(hwnd) != nullptr ? TRUE : FALSE;
}

ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index) {
  PLATFORM_LOG_CALL("WinQueryWindowULong", hwnd, index);
  Window* w = FindOrFail(hwnd);
  // Zero is ambiguous: a bad handle, an index other than QWL_USER or a stored zero all give it,
  // and only the bad handle records an error.
  if (w == nullptr || index != QWL_USER) return 0;
  return static_cast<ULONG>(w->user);
}

BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  PLATFORM_LOG_CALL("WinSetWindowULong", hwnd, index, ul);
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || index != QWL_USER) return FALSE;
  // Only the low 32 bits change; with a 64-bit word, 0x7f0012345678 and ul 5 give 0x7f0000000005.
  w->user = (w->user & ~uintptr_t{0xffffffffu}) | ul;
  return TRUE;
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
  PLATFORM_LOG_CALL("WinQueryWindowPtr", hwnd, index);
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || index != QWP_USER) return nullptr;
  return reinterpret_cast<PVOID>(w->user);
}

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  PLATFORM_LOG_CALL("WinSetWindowPtr", hwnd, index, p);
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || index != QWP_USER) return FALSE;
  // Replaces the whole word, including anything WinSetWindowULong stored.
  w->user = reinterpret_cast<uintptr_t>(p);
  return TRUE;
}

BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid) {
  PLATFORM_LOG_CALL("WinQueryWindowProcess", hwnd, ppid, ptid);
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return FALSE;
  // The process is always the calling one; either output pointer may be null when the caller
  // doesn't want that value.
  if (ppid != nullptr) *ppid = static_cast<PID>(getpid());
  if (ptid != nullptr) *ptid = w->tid;
  return TRUE;
}

LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer) {
  PLATFORM_LOG_CALL("WinQueryWindowText", hwnd, cchBufferMax, pchBuffer);
  if (FindOrFail(hwnd) == nullptr) {
    // Leaves an empty string for callers that ignore the result, provided there is room for the
    // terminator.
    if (pchBuffer != nullptr && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  return CopyTextOut(WindowText(hwnd), cchBufferMax, pchBuffer);
}

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
  PLATFORM_LOG_CALL("WinSetWindowText", hwnd, pszText);
  if (FindOrFail(hwnd) == nullptr) return FALSE;
  return SetWindowText(hwnd, pszText == nullptr ? "" : pszText) ? TRUE : FALSE;
}

HWND APIENTRY WinQueryFocus(HWND hwndDesktop) {
  PLATFORM_LOG_CALL("WinQueryFocus", hwndDesktop);
  return Focus();
}

BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus) {
  PLATFORM_LOG_CALL("WinSetFocus", hwndDesktop, hwndSetFocus);
  // NULLHANDLE skips the lookup because it is a valid request: no window keeps the focus.
  if (hwndSetFocus != NULLHANDLE && FindOrFail(hwndSetFocus) == nullptr) return FALSE;
  return SetFocus(hwndSetFocus) ? TRUE : FALSE;
}

BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType) {
  PLATFORM_LOG_CALL("WinAlarm", hwndDesktop, rgfType);
  // Both arguments are only logged, so every alarm type rings the same bell.
  Alarm();
  return TRUE;
}
