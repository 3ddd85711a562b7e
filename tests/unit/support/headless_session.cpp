// Test helpers on a headless display.
#include "headless_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>

#include "pm/compositor.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace headless {
namespace {

// Brings up a Presentation Manager session on a headless display and keeps one list, shared by the
// whole process, of the messages RecordingDlgProc receives. The procedure appends to the list
// under the mutex, TakeMessages hands it out and empties it, and EndNotes collects its notes
// through TakeMessages. A Session has to exist before windows are loaded, since it installs the
// display and creates the queue.
std::mutex g_mutex;
std::vector<Msg> g_msgs;

ULONG Bits(void* p) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

Session::Session(int cols, int rows) {
  platform::testing::InstallHeadlessDisplay(cols, rows);
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 20);
  // The list outlives a session, so what an earlier test left in it is dropped here.
  TakeMessages();
}

void Session::DestroyQueue() {
  if (hmq != NULLHANDLE) WinDestroyMsgQueue(hmq);
  // Cleared so that the destructor does nothing more when a test has already destroyed the queue.
  hmq = NULLHANDLE;
}

Session::~Session() {
  EXPECT_FALSE(platform::testing::IdleLimitReached())
      << "a message loop ran out of scripted actions and was ended";
  EXPECT_EQ(platform::testing::PendingScriptActions(), 0u) << "scripted actions never ran";
  DestroyQueue();
  WinTerminate(hab);
}

std::string Describe(const std::vector<Msg>& msgs) {
  std::string out;
  // The longest line takes 57 characters, four numbers of eight digits and 25 of fixed text, so it
  // fits.
  char line[96];
  for (const auto& m : msgs) {
    std::snprintf(line, sizeof line, "  hwnd %08x msg 0x%04x mp1 %08x mp2 %08x\n",
                  static_cast<unsigned>(m.hwnd), static_cast<unsigned>(m.msg),
                  static_cast<unsigned>(m.mp1), static_cast<unsigned>(m.mp2));
    out += line;
  }
  return out.empty() ? "  (none)\n" : out;
}

std::vector<Msg> TakeMessages(const std::vector<ULONG>& only) {
  std::lock_guard lock(g_mutex);
  std::vector<Msg> out;
  for (const auto& m : g_msgs)
    if (only.empty() || std::find(only.begin(), only.end(), m.msg) != only.end()) out.push_back(m);
  // Everything goes, including the messages that `only` left out; a second call for another kind
  // finds none of the earlier ones.
  g_msgs.clear();
  return out;
}

MRESULT EXPENTRY RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  {
    // The lock ends with this block because the sends below can bring further messages to this
    // procedure on the same thread, and locking a std::mutex twice would hang.
    std::lock_guard lock(g_mutex);
    g_msgs.push_back(Msg{hwnd, msg, Bits(mp1), Bits(mp2)});
  }
  switch (msg) {
    case WM_INITDLG:
      for (HWND item : platform::pm::FindWindow(hwnd)->children) {
        if (platform::pm::FindWindow(item)->classAtom == platform::pm::kClassEntryField)
          WinSendMsg(item, EM_SETTEXTLIMIT, MPFROMSHORT(256), 0);
      }
      // The launcher's environment field and its "No".
      WinSendDlgItemMsg(hwnd, 611, EM_SETTEXTLIMIT, MPFROMSHORT(500), 0);
      WinSendDlgItemMsg(hwnd, 614, BM_SETCHECK, MPFROMSHORT(1), 0);
      return 0;
    case WM_COMMAND:
      // The commands of the dialog's own buttons end nothing.
      if (WinWindowFromID(hwnd, SHORT1FROMMP(mp1)) != NULLHANDLE) return 0;
      // Other commands go on to WinDefDlgProc, which dismisses the dialog.
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

const std::vector<EndNotes::Note>& EndNotes::All() {
  // New notes are added to those already held, so repeated calls return a growing list. The cast
  // gives a negative result code its sign back.
  for (const Msg& m : TakeMessages({WM_APPTERMINATENOTIFY}))
    notes_.push_back(Note{m.hwnd, m.mp1, static_cast<LONG>(m.mp2)});
  return notes_;
}

HWND LoadLauncherDialog() {
  return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingDlgProc, NULLHANDLE, 600, nullptr);
}

CellRect ScreenRectOf(HWND hwnd) {
  platform::testing::CurrentScreen();  // lays the windows out
  int x = 0, y = 0;
  platform::pm::ScreenOrigin(hwnd, x, y);
  platform::pm::Window* w = platform::pm::FindWindow(hwnd);
  // A window that does not exist gives an empty rectangle off the screen.
  if (w == nullptr) return CellRect{-1, -1, 0, 0};
  return CellRect{x, y, w->rect.cx, w->rect.cy};
}

void ClickOn(HWND hwnd) {
  CellRect r = ScreenRectOf(hwnd);
  platform::testing::Click(r.x, r.y);
}

}  // namespace headless
