// Fixtures for the tests of session windows on a headless desktop of
// 80 x 24, beside the tests' dialog (to be notified of the programs'
// ends): SessionDesktop starts the probe program in a session window
// through WinStartApp, writing a given text and then reading keys until a
// "q"; SessionView adds what the tests of a window's view use (its
// client's rows, drags of the mouse).
#pragma once

#include <gtest/gtest.h>
#include <os2.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "headless_session.h"
#include "host/drives.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "sessions/session_window.h"
#include "sessions/text_session.h"
#include "sessions_probe.h"
#include "start_records.h"
#include "test_dialog.h"
#include "testing/headless.h"
#include "testing/headless_display.h"
#include "testing/start_requests.h"

namespace session_view_test {

using namespace sessions_probe;

// An end of a program as WM_APPTERMINATENOTIFY told the dialog.
struct EndNote {
  ULONG happ;
  LONG code;
};

// The ends the dialog was told of, oldest first.
inline std::vector<EndNote>& EndsTold() {
  static std::vector<EndNote> ends;
  return ends;
}

// The dialog's procedure: it keeps the ends of programs and leaves the
// rest to WinDefDlgProc.
inline MRESULT EXPENTRY DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_APPTERMINATENOTIFY) {
    EndsTold().push_back({LONGFROMMP(mp1), static_cast<LONG>(LONGFROMMP(mp2))});
    return 0;
  }
  if (msg == WM_INITDLG) return 0;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The lines "1" to "last", one a line, as the probe's screen text.
inline std::string Numbers(int last) {
  std::string text;
  for (int n = 1; n <= last; ++n) text += std::to_string(n) + (n < last ? "\r\n" : "");
  return text;
}

// The tests' dialog active with the focus in its first field, the probe's
// folder as drive C:'s current directory; every program started is ended
// (its terminal hung up or killed) and waited for at the end.
class SessionDesktop : public testing::Test {
 protected:
  void SetUp() override {
    EndsTold().clear();
    platform::testing::ResetStartRequests();
    platform::host::ReloadDrives();
    ASSERT_EQ(DosSetCurrentDir(OnDriveC(tmp_.path()).c_str()), NO_ERROR);
    dialog_ = test_dialog::Load(DialogProc);
    ASSERT_NE(dialog_, NULLHANDLE);
    platform::pm::ShowWindow(dialog_, true);
    platform::pm::Activate(dialog_);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog_, DID_TEST_FIELD1));
    report_ = tmp_.path() / "report.txt";
  }
  void TearDown() override {
    for (PID pid : started_) {
      if (HasEntry(pid)) kill(static_cast<pid_t>(pid), SIGKILL);
      EXPECT_TRUE(PumpUntil([&] { return !HasEntry(pid); })) << "process " << pid;
    }
    if (dialogEntry_ != NULLHANDLE) WinRemoveSwitchEntry(dialogEntry_);
    platform::testing::ResetStartRequests();
  }

  static bool HasEntry(PID pid) { return WinQuerySwitchHandle(NULLHANDLE, pid) != NULLHANDLE; }

  // Runs the message loop (without blocking) until `done` holds.
  static bool PumpUntil(const std::function<bool()>& done) {
    return WaitUntil([&] {
      platform::testing::PumpMessages();
      return done();
    });
  }

  // The dialog's own window-list entry, as a program makes it.
  void AddDialogEntry() {
    SWCNTRL control;
    memset(&control, 0, sizeof control);
    control.hwnd = dialog_;
    control.uchVisibility = SWL_VISIBLE;
    control.fbJump = SWL_JUMPABLE;
    strcpy(control.szSwtitle, "Quintrel");
    dialogEntry_ = WinAddSwitchEntry(&control);
  }

  // The probe in a text session started through WinStartApp as a child
  // application of the dialog, in front or behind; `screen` is what it
  // writes (\e for Escape) before it reads keys, `more` what its
  // environment holds besides. It ends with 7.
  HAPP StartProbe(const std::string& screen, ULONG progc = PROG_WINDOWABLEVIO,
                  bool foreground = true, const std::vector<std::string>& more = {}) {
    std::vector<std::string> strings{"QUINTREL_PROBE_REPORT=" + report_.string(),
                                     "QUINTREL_PROBE_SCREEN=" + screen, "QUINTREL_PROBE_EXIT=7"};
    strings.insert(strings.end(), more.begin(), more.end());
    block_ = Block(strings);
    PROGDETAILS details = start_records::Details(kProbe, block_.data());
    details.progt.progc = progc;
    details.swpInitial.hwndInsertBehind = foreground ? HWND_TOP : HWND_BOTTOM;
    HAPP happ =
        WinStartApp(dialog_, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP);
    if (happ == NULLHANDLE) return happ;
    SWCNTRL control;
    WinQuerySwitchEntry(NewestEntry(), &control);
    started_.push_back(control.idProcess);
    frame_ = control.hwnd;
    return happ;
  }

  static HSWITCH NewestEntry() {
    std::vector<platform::testing::WindowListEntry> list = platform::testing::WindowList();
    return list.empty() ? NULLHANDLE : list.back().handle;
  }

  platform::sessions::TerminalEmulator& Terminal() {
    return platform::sessions::SessionOfWindow(frame_)->Terminal();
  }
  HWND Client() { return platform::pm::FindWindow(frame_)->children.front(); }

  // The screen column and row of the client's cell (x, y), and that cell.
  std::pair<int, int> OnScreen(int x, int y) {
    headless::CellRect rect = headless::ScreenRectOf(frame_);
    return {rect.x + 1 + x, rect.y + 1 + y};
  }
  platform::display::Cell ClientCell(int x, int y) {
    auto [sx, sy] = OnScreen(x, y);
    return platform::testing::CurrentScreen().At(sx, sy);
  }
  static bool Shows(const std::string& text) {
    return platform::testing::FindOnScreen(text).first >= 0;
  }
  static std::string Dump() {
    std::string all;
    for (const std::string& line : platform::testing::ScreenLines()) all += line + "\n";
    return all;
  }

  // A key as the display reads it, with its modifiers (and its text).
  static void KeyWith(platform::display::Key key, bool shift, bool alt, bool ctrl,
                      const std::string& text = "") {
    platform::testing::CurrentHeadlessDisplay()->Inject(platform::display::InputEvent{
        .key = key, .text = text, .alt = alt, .ctrl = ctrl, .shift = shift});
  }
  static void Key(platform::display::Key key, bool shift = false, bool ctrl = false) {
    KeyWith(key, shift, false, ctrl);
  }
  static void Char(const std::string& text) {
    KeyWith(platform::display::Key::Char, false, false, false, text);
  }

  // What the probe read, once it has read a "q" (typed here).
  std::string KeysTheProbeRead() {
    Char("q");
    if (!PumpUntil([&] { return fs::exists(report_); })) return "(no report)";
    return ParseReport(report_).keys;
  }

  headless::Session session_;
  TempFolder tmp_;
  fs::path report_;
  std::string block_;
  HWND dialog_ = NULLHANDLE;
  HWND frame_ = NULLHANDLE;
  HSWITCH dialogEntry_ = NULLHANDLE;
  std::vector<PID> started_;
};

// The probe in a maximised "OS/2 Window" (a client area of 78 x 21).
class SessionView : public SessionDesktop {
 protected:
  static constexpr int kCols = 78;  // the client area of a maximised window
  static constexpr int kRows = 21;

  // The probe in a session window in front, writing `screen`, shown once
  // `shown` is on the screen.
  void StartProbe(const std::string& screen, const std::string& shown) {
    ASSERT_NE(SessionDesktop::StartProbe(screen), NULLHANDLE);
    ASSERT_TRUE(PumpUntil([&] { return Shows(shown); })) << Dump();
  }

  // The client area's row y as text.
  std::string ClientText(int y) {
    auto [x0, y0] = OnScreen(0, y);
    return platform::testing::ScreenText(x0, y0, kCols);
  }

  // A press of the first button at the client's cell (x, y) and its
  // release at (x1, y1).
  void Drag(int x, int y, int x1, int y1, bool shift = false) {
    auto [sx, sy] = OnScreen(x, y);
    auto [ex, ey] = OnScreen(x1, y1);
    Mouse(sx, sy, true, shift);
    Mouse(ex, ey, false, shift);
  }
  static void Mouse(int x, int y, bool pressed, bool shift = false) {
    platform::display::InputEvent event;
    event.kind = pressed ? platform::display::InputEvent::Kind::MouseClick
                         : platform::display::InputEvent::Kind::MouseRelease;
    event.x = x;
    event.y = y;
    event.button = 1;
    event.shift = shift;
    platform::testing::CurrentHeadlessDisplay()->Inject(event);
  }
  // The mouse taken to the screen's (x, y) with the first button held.
  static void MouseTo(int x, int y, bool shift = false) {
    platform::display::InputEvent event;
    event.kind = platform::display::InputEvent::Kind::MouseMove;
    event.x = x;
    event.y = y;
    event.buttons = platform::display::InputEvent::kButton1;
    event.shift = shift;
    platform::testing::CurrentHeadlessDisplay()->Inject(event);
  }
};

}  // namespace session_view_test
