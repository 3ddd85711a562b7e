// The Run command: what it reads, when it only sounds the alarm, and which
// starter gets the form with which arguments.
#include "launcher_fixture.h"

namespace launcher_test {
namespace {

using platform::testing::AppStartRequests;
using platform::testing::LastAppStartRequest;
using platform::testing::LastSessionStartRequest;
using platform::testing::SessionStartRequests;

// Takes everything from LauncherDialog, dry runs included: a start is recorded as a request and no
// program runs.
class RunCommand : public LauncherDialog {};

TEST_F(RunCommand, WithoutATypeOnlySoundsTheAlarmAndKeepsForegroundAndMethod) {
  Fill("prog", "p", "d", "A=1");
  PLAUNCHERSTATE pState = StateOf(dlg_);
  // 7 and 8 are values that no button index gives here, so a Run that wrote either field would
  // show.
  pState->sForeground = 7;
  pState->sMethod = 8;
  // The count is compared as a difference, so alarms from before this point don't matter.
  int alarms = platform::testing::AlarmCount();

  Command(dlg_, DID_OK);

  EXPECT_EQ(platform::testing::AlarmCount() - alarms, 1);
  EXPECT_TRUE(SessionStartRequests().empty());
  EXPECT_TRUE(AppStartRequests().empty());
  EXPECT_TRUE(platform::testing::OpenMessageBoxes().empty());
  // The texts are stored although nothing starts: the form's fields are read before the type is
  // checked.
  EXPECT_STREQ(pState->szProgram, "prog");
  EXPECT_STREQ(pState->szEnvironment, "A=1");
  EXPECT_EQ(pState->sType, -1);
  EXPECT_EQ(pState->sForeground, 7);
  EXPECT_EQ(pState->sMethod, 8);
  auto log = platform::testing::TakeCallLog();
  auto queries = CallsNamed(log, {"WinQueryDlgItemText", "WinSendDlgItemMsg", "WinAlarm"});
  const std::string d = std::to_string(dlg_);
  // Four text queries, one query of the checked type and the alarm. Foreground and method are not
  // asked for, which is why 7 and 8 survive.
  ASSERT_EQ(queries.size(), 6u);
  const char* fields[] = {", 601, 260, ", ", 602, 260, ", ", 603, 260, ", ", 611, 501, "};
  for (int i = 0; i < 4; ++i) {
    // rfind with position 0 tests for a prefix. The buffer address that follows differs from run
    // to run and is left out.
    EXPECT_EQ(queries[i].rfind("WinQueryDlgItemText(" + d + fields[i], 0), 0u) << queries[i];
  }
  EXPECT_EQ(queries[4], "WinSendDlgItemMsg(" + d + ", 604, 289, NULL, NULL)");
  EXPECT_EQ(queries[5], "WinAlarm(1, 2)");
}

TEST_F(RunCommand, FreshFormWithoutMethodStartsThroughWinStartApp) {
  Fill("prog", "p", "", "");
  CheckButton(DID_TYPE_DOSWINDOW);

  Command(dlg_, DID_OK);

  EXPECT_TRUE(SessionStartRequests().empty());
  ASSERT_EQ(AppStartRequests().size(), 1u);
  auto req = *LastAppStartRequest();
  EXPECT_EQ(req.notify, dlg_);
  EXPECT_EQ(req.executable, "prog");
  EXPECT_EQ(req.details.progt.progc, static_cast<PROGCATEGORY>(PROG_WINDOWEDVDM));
#ifndef QUINTREL_SILENT
  EXPECT_EQ(req.options, static_cast<ULONG>(SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP));
#else
  EXPECT_EQ(req.options, static_cast<ULONG>(SAF_INSTALLEDCMDLINE));
#endif
  // -1 means that no method button is checked; the start above still went to WinStartApp.
  EXPECT_EQ(StateOf(dlg_)->sMethod, -1);
}

TEST_F(RunCommand, AfterClearStartsThroughDosStartSessionWithTheQueueName) {
  // This command changes the outcome when no method is picked by hand: the fresh form above goes
  // to WinStartApp, the cleared one to DosStartSession.
  Command(dlg_, DID_CANCEL);
  Fill("prog", "p", "", "");
  CheckButton(DID_TYPE);

  Command(dlg_, DID_OK);

  EXPECT_TRUE(AppStartRequests().empty());
  ASSERT_EQ(SessionStartRequests().size(), 1u);
  auto req = *LastSessionStartRequest();
  EXPECT_EQ(req.pgmName, "prog");
#ifndef QUINTREL_SILENT
  EXPECT_EQ(req.termQ, "\\QUEUES\\QUINTREL.QUE");
#else
  EXPECT_FALSE(req.termQ.has_value());
  EXPECT_EQ(req.data.TermQ, nullptr);
#endif
}

TEST_F(RunCommand, WinStartAppChosenExplicitly) {
  Command(dlg_, DID_CANCEL);
  CheckButton(DID_METHOD_WINSTARTAPP);
  // Unchecks the other method, so that one button of the group is left checked and the index read
  // is 1.
  WinSendDlgItemMsg(dlg_, DID_METHOD, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
  CheckButton(DID_TYPE);
  Command(dlg_, DID_OK);
  EXPECT_EQ(AppStartRequests().size(), 1u);
  EXPECT_TRUE(SessionStartRequests().empty());
  EXPECT_EQ(StateOf(dlg_)->sMethod, 1);
}

// Every type index and both foreground choices reach the starter unchanged.
struct TypeCase {
  // The ids follow the index from 604 on: 609 is index 5.
  ULONG button;
  SHORT index;
  PROGCATEGORY progc;
};

TEST_F(RunCommand, EveryTypeAndForegroundReachTheStarter) {
  const TypeCase cases[] = {{604, 0, PROG_PM},         {605, 1, PROG_WINDOWABLEVIO},
                            {606, 2, PROG_FULLSCREEN}, {607, 3, PROG_WINDOWEDVDM},
                            {608, 4, PROG_VDM},        {609, 5, PROG_31_STDSEAMLESSCOMMON},
                            {610, 6, PROG_31_ENH}};
  for (const TypeCase& c : cases) {
    for (bool yes : {false, true}) {
      // Empties the requests of the pass before, so that a count of 1 belongs to this pass. Dry
      // run is set again after the reset so that these 14 passes start no real program.
      platform::testing::ResetStartRequests();
      platform::testing::SetStartDryRun(true);
      Fill("prog", "", "", "");
      // A click, unlike BM_SETCHECK, acts as the user would and moves the check within the group,
      // so the type of the pass before doesn't stay checked.
      WinSendMsg(WinWindowFromID(dlg_, c.button), BM_CLICK, MPVOID, MPVOID);
      WinSendMsg(WinWindowFromID(dlg_, yes ? DID_FOREGROUND_YES : DID_FOREGROUND), BM_CLICK, MPVOID,
                 MPVOID);
      Command(dlg_, DID_OK);
      ASSERT_EQ(AppStartRequests().size(), 1u) << c.index;
      auto req = *LastAppStartRequest();
      EXPECT_EQ(StateOf(dlg_)->sType, c.index);
      EXPECT_EQ(StateOf(dlg_)->sForeground, yes ? 1 : 0);
      EXPECT_EQ(req.details.progt.progc, c.progc) << c.index;
      // The foreground choice travels as the window position: yes puts the program at the top, no
      // at the bottom.
      EXPECT_EQ(req.details.swpInitial.hwndInsertBehind, yes ? HWND_TOP : HWND_BOTTOM);
    }
  }
}

TEST_F(RunCommand, ReadsTheFormAgainOnEveryRun) {
  Command(dlg_, DID_CANCEL);
  // Checked once for both runs: Run leaves the type as it is.
  CheckButton(DID_TYPE);
  Fill("first", "", "", "A=1,B=2");
  Command(dlg_, DID_OK);
  Fill("second", "", "", "C=3");
  Command(dlg_, DID_OK);
  auto reqs = SessionStartRequests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].pgmName, "first");
  // The text is split at the comma, so "A=1,B=2" arrives as two entries.
  EXPECT_EQ(reqs[0].environment, (std::vector<std::string>{"A=1", "B=2"}));
  EXPECT_EQ(reqs[1].pgmName, "second");
  // C=3 alone shows that nothing of the first, longer text is left over.
  EXPECT_EQ(reqs[1].environment, (std::vector<std::string>{"C=3"}));
}

}  // namespace
}  // namespace launcher_test
