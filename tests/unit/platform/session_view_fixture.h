// A fixture for the tests of a session window's view: the launcher's
// dialog on a headless desktop of 80 x 24, and the probe program in an
// "OS/2 Window" (a client area of 78 x 21) writing a given text, then
// reading keys until a "q".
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
#include "launcher.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "sessions/session_window.h"
#include "sessions/text_session.h"
#include "sessions_probe.h"
#include "testing/headless.h"
#include "testing/headless_display.h"
#include "testing/start_requests.h"

namespace session_view_test {

using namespace sessions_probe;

inline MRESULT EXPENTRY DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) return 0;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The lines "1" to "last", one a line, as the probe's screen text.
inline std::string Numbers(int last) {
  std::string text;
  for (int n = 1; n <= last; ++n) text += std::to_string(n) + (n < last ? "\r\n" : "");
  return text;
}

class SessionView : public testing::Test {
 protected:
  static constexpr int kCols = 78;  // the client area of a maximised window
  static constexpr int kRows = 21;

  void SetUp() override {
    platform::testing::ResetStartRequests();
    platform::host::ReloadDrives();
    ASSERT_EQ(DosSetCurrentDir(OnDriveC(tmp_.path()).c_str()), NO_ERROR);
    dialog_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DialogProc, NULLHANDLE, DLG_LAUNCHER, nullptr);
    ASSERT_NE(dialog_, NULLHANDLE);
    platform::pm::ShowWindow(dialog_, true);
    platform::pm::Activate(dialog_);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog_, DID_PROGRAM));
    report_ = tmp_.path() / "report.txt";
  }
  void TearDown() override {
    for (PID pid : started_) {
      if (HasEntry(pid)) kill(static_cast<pid_t>(pid), SIGKILL);
      EXPECT_TRUE(PumpUntil([&] { return !HasEntry(pid); })) << "process " << pid;
    }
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

  // The probe in a session window in front, writing `screen` (\e for
  // Escape), shown once `shown` is on the screen.
  void StartProbe(const std::string& screen, const std::string& shown) {
    block_ =
        Block({"QUINTREL_PROBE_REPORT=" + report_.string(), "QUINTREL_PROBE_SCREEN=" + screen});
    PROGDETAILS details;
    memset(&details, 0, sizeof details);
    details.Length = sizeof details;
    details.progt.progc = PROG_WINDOWABLEVIO;
    details.pszExecutable = const_cast<PSZ>(kProbe);
    details.pszEnvironment = block_.data();
    details.swpInitial.hwndInsertBehind = HWND_TOP;
    ASSERT_NE(
        WinStartApp(dialog_, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP),
        NULLHANDLE);
    std::vector<platform::testing::WindowListEntry> list = platform::testing::WindowList();
    ASSERT_FALSE(list.empty());
    SWCNTRL control;
    WinQuerySwitchEntry(list.back().handle, &control);
    started_.push_back(control.idProcess);
    frame_ = control.hwnd;
    ASSERT_TRUE(PumpUntil([&] { return Shows(shown); })) << Dump();
  }

  platform::sessions::TerminalEmulator& Terminal() {
    return platform::sessions::SessionOfWindow(frame_)->Terminal();
  }
  HWND Client() { return platform::pm::FindWindow(frame_)->children.front(); }

  // The client area's row y as text, and its cell (x, y).
  std::string ClientText(int y) {
    headless::CellRect rect = headless::ScreenRectOf(frame_);
    return platform::testing::ScreenText(rect.x + 1, rect.y + 1 + y, kCols);
  }
  platform::display::Cell ClientCell(int x, int y) {
    headless::CellRect rect = headless::ScreenRectOf(frame_);
    return platform::testing::CurrentScreen().At(rect.x + 1 + x, rect.y + 1 + y);
  }
  // The screen column and row of the client's cell (x, y).
  std::pair<int, int> OnScreen(int x, int y) {
    headless::CellRect rect = headless::ScreenRectOf(frame_);
    return {rect.x + 1 + x, rect.y + 1 + y};
  }
  static bool Shows(const std::string& text) {
    return platform::testing::FindOnScreen(text).first >= 0;
  }
  static std::string Dump() {
    std::string all;
    for (const std::string& line : platform::testing::ScreenLines()) all += line + "\n";
    return all;
  }

  static void Key(platform::display::Key key, bool shift = false, bool ctrl = false,
                  const std::string& text = "") {
    platform::display::InputEvent event;
    event.key = key;
    event.text = text;
    event.shift = shift;
    event.ctrl = ctrl;
    platform::testing::CurrentHeadlessDisplay()->Inject(event);
  }
  static void Char(const std::string& text) {
    Key(platform::display::Key::Char, false, false, text);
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
  std::vector<PID> started_;
};

}  // namespace session_view_test
