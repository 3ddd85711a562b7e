// A started program's own window on a desktop that shows windows apart:
// the display is asked to look for it at the start (with the start's
// foreground wish), to bring it to the front on a switch to its entry,
// and to close it before its program is hung up. On the terminal the
// display is asked nothing and the window list acts as before.
#include <gtest/gtest.h>
#include <os2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless_session.h"
#include "pm/window_list_line.h"
#include "pm/window_list_popup.h"
#include "start_records.h"
#include "testing/headless_display.h"
#include "testing/start_requests.h"

namespace {

namespace ht = platform::testing;

ht::HeadlessDisplay& Desktop() { return *ht::CurrentHeadlessDisplay(); }

// The calls about programs' windows, in order, with the process numbers
// named by their place in `pids` ("watch #0 background").
std::vector<std::string> ProgramCalls(const std::vector<PID>& pids) {
  std::vector<std::string> calls;
  for (std::string call : Desktop().DesktopCalls()) {
    if (call.rfind("watch ", 0) != 0 && call.find(" program ") == std::string::npos) continue;
    for (size_t i = 0; i < pids.size(); ++i) {
      std::string number = std::to_string(pids[i]);
      size_t at = call.find(number);
      if (at != std::string::npos) call.replace(at, number.size(), "#" + std::to_string(i));
    }
    calls.push_back(call);
  }
  return calls;
}

class ProgramWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ht::ResetStartRequests();
    ht::SetStartDryRun(true);
  }
  void TearDown() override { ht::ResetStartRequests(); }

  // A program started through DosStartSession; its session id in `id`.
  PID StartSession(USHORT type, bool foreground, ULONG* id = nullptr) {
    STARTDATA data = start_records::ChildSession("X.EXE");
    data.SessionType = type;
    data.FgBg = foreground ? SSF_FGBG_FORE : SSF_FGBG_BACK;
    ULONG session = 0;
    PID pid = 0;
    EXPECT_EQ(DosStartSession(&data, &session, &pid), NO_ERROR);
    if (id) *id = session;
    return pid;
  }
  PID StartApp(ULONG category, bool foreground) {
    PROGDETAILS details = start_records::Details("X.EXE");
    details.progt.progc = category;
    details.swpInitial.hwndInsertBehind = foreground ? HWND_TOP : HWND_BOTTOM;
    EXPECT_NE(WinStartApp(NULLHANDLE, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE),
              NULLHANDLE);
    return WinQuerySwitchEntryProcess();
  }
  // The process of the newest window-list entry.
  static PID WinQuerySwitchEntryProcess() {
    auto items = platform::pm::WindowListShown();
    if (items.empty()) return 0;
    SWCNTRL entry{};
    WinQuerySwitchEntry(items.back().handle, &entry);
    return entry.idProcess;
  }

  headless::Session session{1024, 768};
};

struct StartCase {
  const char* name;
  bool app;  // WinStartApp, else DosStartSession
  ULONG type;
  bool foreground;
  std::vector<std::string> calls;
};

class ProgramWindowsAtStart : public ProgramWindows,
                              public ::testing::WithParamInterface<StartCase> {};

TEST_P(ProgramWindowsAtStart, TheDisplayLooksForTheWindowsOfGraphicalTypes) {
  Desktop().ShowWindowsApart({7, 16});
  const StartCase& c = GetParam();
  PID pid = c.app ? StartApp(c.type, c.foreground)
                  : StartSession(static_cast<USHORT>(c.type), c.foreground);
  ASSERT_NE(pid, 0u);
  EXPECT_EQ(ProgramCalls({pid}), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramWindowsAtStart,
    ::testing::Values(
        StartCase{"SessionPmBackground", false, SSF_TYPE_PM, false, {"watch #0 background"}},
        // The foreground entry is switched to as it is made.
        StartCase{"SessionPmForeground",
                  false,
                  SSF_TYPE_PM,
                  true,
                  {"watch #0 foreground", "activate program #0"}},
        StartCase{
            "AppPmForeground", true, PROG_PM, true, {"watch #0 foreground", "activate program #0"}},
        StartCase{"AppWindowsBackground",
                  true,
                  PROG_31_STDSEAMLESSCOMMON,
                  false,
                  {"watch #0 background"}},
        // A text session runs in a window of ours: nothing to look for.
        StartCase{"SessionOs2Window", false, SSF_TYPE_WINDOWABLEVIO, false, {}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(ProgramWindows, SwitchAndCloseOfTheEntryReachTheProgramsWindow) {
  Desktop().ShowWindowsApart({7, 16});
  ULONG id = 0;
  PID pid = StartSession(SSF_TYPE_PM, false, &id);
  HSWITCH hsw = WinQuerySwitchHandle(NULLHANDLE, pid);
  ASSERT_NE(hsw, NULLHANDLE);
  EXPECT_EQ(WinSwitchToProgram(hsw), 0u);
  Desktop().ShowProgramWindow(static_cast<int>(pid));
  auto actions = platform::pm::CurrentWindowListActions();
  actions.switchTo(hsw);
  EXPECT_TRUE(actions.close(hsw));
  EXPECT_EQ(ProgramCalls({pid}),
            (std::vector<std::string>{"watch #0 background", "activate program #0",
                                      "activate program #0", "close program #0"}));
  // The window was asked to close and the program hung up; its end removes
  // the entry, which keeps its title meanwhile.
  EXPECT_EQ(ht::HungUpDryRunPrograms(), std::vector<PID>{pid});
  SWCNTRL entry{};
  ASSERT_EQ(WinQuerySwitchEntry(hsw, &entry), 0u);
  EXPECT_STREQ(entry.szSwtitle, "X.EXE");
  EXPECT_TRUE(ht::EndDryRunSession(id, 0));
  EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, pid), NULLHANDLE);
}

TEST_F(ProgramWindows, NextEntrySkipsAProgramUntilItsWindowIsFound) {
  Desktop().ShowWindowsApart({7, 16});
  PID first = StartSession(SSF_TYPE_PM, false);
  PID second = StartSession(SSF_TYPE_PM, false);
  platform::pm::SwitchToNextEntry();
  EXPECT_EQ(ProgramCalls({first, second}),
            (std::vector<std::string>{"watch #0 background", "watch #1 background"}));
  Desktop().ShowProgramWindow(static_cast<int>(second));
  platform::pm::SwitchToNextEntry();
  EXPECT_EQ(ProgramCalls({first, second}),
            (std::vector<std::string>{"watch #0 background", "watch #1 background",
                                      "activate program #1"}));
}

TEST_F(ProgramWindows, TheTerminalIsAskedNothingAndClosesAsBefore) {
  PID pid = StartSession(SSF_TYPE_PM, true);
  HSWITCH hsw = WinQuerySwitchHandle(NULLHANDLE, pid);
  EXPECT_EQ(WinSwitchToProgram(hsw), 0u);
  EXPECT_TRUE(platform::pm::CurrentWindowListActions().close(hsw));
  EXPECT_EQ(ProgramCalls({pid}), std::vector<std::string>{});
  EXPECT_EQ(ht::HungUpDryRunPrograms(), std::vector<PID>{pid});
}

}  // namespace
