// Window-list entries of started programs, through the window list's own
// calls. In a terminal there is no window of the program to raise: making
// the entry active is all that switching to it does.
#include "host/sessions_switch_entry.h"

#include <cstring>

#include "os2.h"
#include "testing/call_log.h"

namespace platform::host {

std::string CutTitle(const std::string& title, size_t maxBytes) {
  if (title.size() <= maxBytes) return title;
  size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to a character's start.
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
  return title.substr(0, end);
}

// The entries are the platform's doing, not the program's: its call log
// does not show them.
HSWITCH AddProgramSwitchEntry(pid_t pid, ULONG idSession, const std::string& title) {
  testing::CallLogPause pause;
  SWCNTRL entry;
  memset(&entry, 0, sizeof entry);
  entry.hwnd = NULLHANDLE;
  entry.idProcess = static_cast<PID>(pid);
  entry.idSession = idSession;
  entry.uchVisibility = SWL_VISIBLE;
  entry.fbJump = SWL_JUMPABLE;
  std::string cut = CutTitle(title, sizeof entry.szSwtitle - 1);
  memcpy(entry.szSwtitle, cut.c_str(), cut.size() + 1);
  return WinAddSwitchEntry(&entry);
}

void RemoveProgramSwitchEntry(HSWITCH hsw) {
  testing::CallLogPause pause;
  if (hsw != NULLHANDLE) WinRemoveSwitchEntry(hsw);
}

void ActivateProgramSwitchEntry(HSWITCH hsw) {
  testing::CallLogPause pause;
  if (hsw != NULLHANDLE) WinSwitchToProgram(hsw);
}

}  // namespace platform::host
