// The window list (switch list): entries added and removed from any thread,
// the active entry; every change is handed to the line at the bottom of the
// screen that shows them.
#include "shell/switch_list.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "os2/shell.h"
#include "os2/winerrors.h"
#include "pm/last_error.h"
#include "pm/messages.h"
#include "pm/window_list_line.h"
#include "shell/program_windows.h"
#include "shell/running_programs.h"
#include "shell/user_notice_boxes.h"
#include "trace/call_trace.h"

namespace platform::shell {
namespace {

struct Entry {
  HSWITCH handle;
  SWCNTRL control;
};

std::mutex g_mutex;
std::vector<Entry> g_entries;  // oldest first
// Window-list entry handles count up from here, in a range of their own.
constexpr HSWITCH kFirstSwitchHandle = 0x53000001;
HSWITCH g_nextHandle = kFirstSwitchHandle;
HSWITCH g_active = NULLHANDLE;

// The title, NUL-terminated within its field whatever the caller left there.
std::string TitleOf(const SWCNTRL& control) {
  return std::string(control.szSwtitle, strnlen(control.szSwtitle, sizeof control.szSwtitle));
}

Entry* Find(HSWITCH handle) {
  for (auto& e : g_entries)
    if (e.handle == handle) return &e;
  return nullptr;
}

// Hands the visible entries to the screen's line. Called with g_mutex held,
// so the line never shows an older list than the last change.
void ShowLine() {
  std::vector<platform::pm::WindowListItem> line;
  for (const auto& e : g_entries) {
    if ((e.control.uchVisibility & SWL_INVISIBLE) != 0) continue;
    line.push_back({e.handle, TitleOf(e.control), e.handle == g_active, e.control.idSession,
                    e.control.hwnd, e.control.idProcess});
  }
  platform::pm::ShowWindowList(std::move(line));
}

}  // namespace

HSWITCH AddSwitchEntry(const SWCNTRL& control) {
  // From the first entry on, the desktop's window list can act on entries.
  static std::once_flag installed;
  std::call_once(installed, [] {
    platform::pm::SetWindowListActions(
        {[](HSWITCH hsw) { ActivateSwitchEntry(hsw); }, CloseProgramOfEntry});
  });
  HSWITCH handle;
  {
    std::lock_guard lock(g_mutex);
    handle = g_nextHandle++;
    Entry entry{handle, control};
    entry.control.szSwtitle[sizeof entry.control.szSwtitle - 1] = '\0';
    g_entries.push_back(entry);
    if (g_active == NULLHANDLE) g_active = handle;
    ShowLine();
  }
  return handle;
}

bool RemoveSwitchEntry(HSWITCH hsw) {
  {
    std::lock_guard lock(g_mutex);
    auto it = std::find_if(g_entries.begin(), g_entries.end(),
                           [&](const Entry& e) { return e.handle == hsw; });
    if (it == g_entries.end()) return false;
    g_entries.erase(it);
    if (g_active == hsw) g_active = g_entries.empty() ? NULLHANDLE : g_entries.front().handle;
    ShowLine();
  }
  return true;
}

bool ActivateSwitchEntry(HSWITCH hsw) {
  HWND window;
  PID process;
  {
    std::lock_guard lock(g_mutex);
    Entry* entry = Find(hsw);
    if (entry == nullptr) return false;
    g_active = hsw;
    window = entry->control.hwnd;
    process = entry->control.idProcess;
    ShowLine();
  }
  // The entry's window comes to the front with the focus; a started
  // program's own window (on a desktop that shows it) likewise.
  if (window != NULLHANDLE)
    platform::pm::RequestActivation(window);
  else
    ActivateWindowOfProgram(process);
  return true;
}

}  // namespace platform::shell

using namespace platform::shell;

HSWITCH APIENTRY WinAddSwitchEntry(PSWCNTRL pswctl) {
  PLATFORM_LOG_CALL("WinAddSwitchEntry", pswctl);
  if (pswctl == nullptr) {
    platform::pm::SetLastErrorOfCurrentThread(
        MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_PARAMETERS));
    return NULLHANDLE;
  }
  HSWITCH handle = AddSwitchEntry(*pswctl);
  // A program that has come up hears what could not be done for it.
  if (handle != NULLHANDLE && pswctl->hwnd != NULLHANDLE) ShowUserNotices(pswctl->hwnd);
  return handle;
}

ULONG APIENTRY WinRemoveSwitchEntry(HSWITCH hsw) {
  PLATFORM_LOG_CALL("WinRemoveSwitchEntry", hsw);
  return RemoveSwitchEntry(hsw) ? 0 : 1;
}

HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid) {
  PLATFORM_LOG_CALL("WinQuerySwitchHandle", hwnd, pid);
  std::lock_guard lock(g_mutex);
  for (const auto& e : g_entries) {
    if (hwnd != NULLHANDLE && e.control.hwnd == hwnd) return e.handle;
    if (hwnd == NULLHANDLE && e.control.idProcess == pid) return e.handle;
  }
  return NULLHANDLE;
}

ULONG APIENTRY WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl) {
  PLATFORM_LOG_CALL("WinQuerySwitchEntry", hsw, pswctl);
  std::lock_guard lock(g_mutex);
  Entry* e = Find(hsw);
  if (e == nullptr || pswctl == nullptr) return 1;
  *pswctl = e->control;
  return 0;
}

ULONG APIENTRY WinSwitchToProgram(HSWITCH hsw) {
  PLATFORM_LOG_CALL("WinSwitchToProgram", hsw);
  return ActivateSwitchEntry(hsw) ? 0 : 1;
}
