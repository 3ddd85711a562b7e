// Fixtures for tests of the launcher's own code: a headless session with
// the call log on, the launcher dialog loaded with LauncherDlgProc, and
// helpers to read the form and the calls the program made.
#pragma once

#include <gtest/gtest.h>
#include <os2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "headless_session.h"
#include "launcher.h"
#include "testing/call_log.h"
#include "testing/headless.h"
#include "testing/start_requests.h"

extern "C++" int QuintrelMain(int argc, char* argv[]);

namespace launcher_test {

using platform::testing::CallRecord;

// The lengths the starters must write: the system's figures where pointers
// are 32 bits wide as on the system; elsewhere the records are wider and
// only their own size can be given.
constexpr bool kSystemWidth = sizeof(void*) == 4;
constexpr ULONG kStartDataLength = kSystemWidth ? 60 : sizeof(STARTDATA);
constexpr ULONG kProgDetailsLength = kSystemWidth ? 72 : sizeof(PROGDETAILS);

// The calls of the log whose names are in `names`, in order, as "Name(args)".
inline std::vector<std::string> CallsNamed(const std::vector<CallRecord>& log,
                                           const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& r : log)
    if (std::find(names.begin(), names.end(), r.name) != names.end()) out.push_back(r.ToString());
  return out;
}

inline std::vector<std::string> NamesOf(const std::vector<CallRecord>& log) {
  std::vector<std::string> out;
  for (const auto& r : log) out.push_back(r.name);
  return out;
}

inline bool Called(const std::vector<CallRecord>& log, const std::string& name) {
  return std::any_of(log.begin(), log.end(), [&](const CallRecord& r) { return r.name == name; });
}

// Position of the first call named `name`, or -1.
inline int IndexOf(const std::vector<CallRecord>& log, const std::string& name) {
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].name == name) return static_cast<int>(i);
  return -1;
}

inline std::string ItemText(HWND dlg, ULONG id) {
  char buf[600] = {};
  WinQueryDlgItemText(dlg, id, sizeof buf, buf);
  return buf;
}

inline SHORT CheckIndex(HWND dlg, ULONG firstId) {
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendDlgItemMsg(dlg, firstId, BM_QUERYCHECKINDEX, MPVOID, MPVOID)));
}

inline PLAUNCHERSTATE StateOf(HWND dlg) {
  return static_cast<PLAUNCHERSTATE>(WinQueryWindowPtr(dlg, QWL_USER));
}

inline void Command(HWND dlg, USHORT id) {
  WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// The four texts in buffers the starters may write into, sized as the
// launcher's record has them.
struct Texts {
  char program[260];
  char params[260];
  char dir[260];
  char env[501];
  Texts(const char* p, const char* a, const char* d, const char* e) {
    strcpy(program, p);
    strcpy(params, a);
    strcpy(dir, d);
    strcpy(env, e);
  }
};

// A headless session with LauncherDlgProc's dialog loaded (its WM_INITDLG
// done) and the call log on from then on. Starts are dry runs unless a test
// turns them back on.
class LauncherDialog : public testing::Test {
 protected:
  void SetUp() override {
    platform::testing::ResetStartRequests();
    platform::testing::SetStartDryRun(true);
    platform::testing::EnableCallLog(true);
    dlg_ =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, LauncherDlgProc, NULLHANDLE, DLG_LAUNCHER, nullptr);
    ASSERT_NE(dlg_, NULLHANDLE);
    initLog_ = platform::testing::TakeCallLog();
  }
  void TearDown() override {
    platform::testing::EnableCallLog(false);
    platform::testing::ResetStartRequests();
  }

  // Fills the form as a user would, through the platform.
  void Fill(const char* program, const char* params, const char* dir, const char* env) {
    WinSetDlgItemText(dlg_, DID_PROGRAM, program);
    WinSetDlgItemText(dlg_, DID_PARAMETERS, params);
    WinSetDlgItemText(dlg_, DID_STARTDIR, dir);
    WinSetDlgItemText(dlg_, DID_ENVIRONMENT, env);
  }
  void CheckButton(ULONG id) { WinSendDlgItemMsg(dlg_, id, BM_SETCHECK, MPFROMSHORT(1), MPVOID); }

  headless::Session session_;
  HWND dlg_ = NULLHANDLE;
  std::vector<CallRecord> initLog_;
};

}  // namespace launcher_test
