// The launcher dialog procedure: set-up, the limits, Clear and Escape, Exit,
// other commands, and WM_APPTERMINATENOTIFY.
#include "launcher_fixture.h"

namespace launcher_test {
namespace {

using platform::display::Key;
using platform::testing::PressChar;
using platform::testing::PressKey;
using platform::testing::PumpMessages;
using platform::testing::Script;

// Sends commands, keys and messages to the dialog that the LauncherDialog fixture has opened, and
// checks the fields, the buttons, the record behind the dialog and the logged calls. The calls
// made during set-up are kept apart in initLog_; later tests read the running log. Builds with
// QUINTREL_SILENT expect neither queue calls nor a termination box, so several tests have two sets
// of expectations. Set-up must store the record first, then limit the four entry fields, then
// check "No".
TEST_F(LauncherDialog, SetUpStoresTheRecordThenSetsLimitsThenChecksNo) {
  std::vector<std::string> calls =
      CallsNamed(initLog_, {"DosCreateQueue", "WinSetWindowPtr", "WinSendDlgItemMsg"});
#ifndef QUINTREL_SILENT
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].substr(0, calls[0].find('(')), "DosCreateQueue");
  EXPECT_NE(calls[0].find("4, \"\\QUEUES\\QUINTREL.QUE\")"), std::string::npos) << calls[0];
  // With the queue call removed, the indexes below are the same in both builds.
  calls.erase(calls.begin());
#endif
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].substr(0, calls[0].find('(')), "WinSetWindowPtr");
  const std::string d = std::to_string(dlg_);
  EXPECT_EQ(calls[1], "WinSendDlgItemMsg(" + d + ", 601, 323, 0x100, NULL)");
  EXPECT_EQ(calls[2], "WinSendDlgItemMsg(" + d + ", 602, 323, 0x100, NULL)");
  EXPECT_EQ(calls[3], "WinSendDlgItemMsg(" + d + ", 603, 323, 0x100, NULL)");
  // 0x1f4 is 500, the limit of the environment field; the three fields before it get 0x100, which
  // is 256.
  EXPECT_EQ(calls[4], "WinSendDlgItemMsg(" + d + ", 611, 323, 0x1f4, NULL)");
  EXPECT_EQ(calls[5], "WinSendDlgItemMsg(" + d + ", 614, 293, 0x1, NULL)");
}

TEST_F(LauncherDialog, FreshFormIsEmptyWithOnlyNoChecked) {
  EXPECT_NE(platform::testing::FindOnScreen("QUINTREL").first, -1);
  for (ULONG id : {DID_PROGRAM, DID_PARAMETERS, DID_STARTDIR, DID_ENVIRONMENT})
    EXPECT_EQ(ItemText(dlg_, id), "") << id;
  // An index of -1 means that no button of the group is checked; 0 is the first button.
  EXPECT_EQ(CheckIndex(dlg_, DID_TYPE), -1);
  EXPECT_EQ(CheckIndex(dlg_, DID_FOREGROUND), 0);
  EXPECT_EQ(CheckIndex(dlg_, DID_METHOD), -1);
  PLAUNCHERSTATE pState = StateOf(dlg_);
  ASSERT_NE(pState, nullptr);
  LAUNCHERSTATE zero = {};
  // Compares from the start of the record to the end of sMethod. Whatever lies behind that member
  // is left out.
  EXPECT_EQ(memcmp(pState, &zero, offsetof(LAUNCHERSTATE, sMethod) + sizeof(SHORT)), 0);
}

struct LimitCase {
  ULONG id;
  size_t limit;
};

TEST_F(LauncherDialog, FieldsTakeTheirLimitAndRefuseMoreWithTheAlarm) {
  for (LimitCase c : {LimitCase{DID_PROGRAM, 256}, LimitCase{DID_PARAMETERS, 256},
                      LimitCase{DID_STARTDIR, 256}, LimitCase{DID_ENVIRONMENT, 500}}) {
    // Typed characters go to the window with the focus, so it has to move to the field under test
    // first.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg_, c.id));
    int alarms = platform::testing::AlarmCount();
    // Three characters too many: for a limit of 256, 259 are typed, 256 stay and three alarms
    // sound. The alarm count keeps running across fields, hence the difference.
    platform::testing::TypeText(std::string(c.limit + 3, 'x'));
    PumpMessages();
    EXPECT_EQ(ItemText(dlg_, c.id).size(), c.limit) << c.id;
    EXPECT_EQ(platform::testing::AlarmCount() - alarms, 3) << c.id;
  }
}

// The parameter is true for the Escape key and false for the Clear button.
class ClearCommand : public LauncherDialog, public testing::WithParamInterface<bool> {};

// Every field and button group is first moved away from the state Clear should produce, so that a
// Clear that skipped one would be noticed.
TEST_P(ClearCommand, EmptiesTheFormChecksNoAndDosStartSessionAndLeavesTheRecord) {
  const bool byEscape = GetParam();
  Fill("prog", "params", "dir", "A=1");
  CheckButton(DID_TYPE_WINFULLSCREEN);
  CheckButton(DID_FOREGROUND_YES);
  // Unchecks "No" by hand, since otherwise it could still be checked and the result below would
  // prove nothing.
  WinSendDlgItemMsg(dlg_, DID_FOREGROUND, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
  CheckButton(DID_METHOD_WINSTARTAPP);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg_, DID_EXIT));
  PLAUNCHERSTATE pState = StateOf(dlg_);
  // Recognisable values in the record, compared byte by byte after the command.
  strcpy(pState->szProgram, "kept");
  pState->sType = 3;
  LAUNCHERSTATE before = *pState;
  platform::testing::TakeCallLog();

  if (byEscape) {
    PressKey(Key::Escape);
    PumpMessages();
  } else {
    Command(dlg_, DID_CANCEL);
  }

  for (ULONG id : {DID_PROGRAM, DID_PARAMETERS, DID_STARTDIR, DID_ENVIRONMENT})
    EXPECT_EQ(ItemText(dlg_, id), "") << id;
  EXPECT_EQ(CheckIndex(dlg_, DID_TYPE), -1);
  EXPECT_EQ(CheckIndex(dlg_, DID_FOREGROUND), 0);
  // Clear checks the first method, while a fresh form has none checked.
  EXPECT_EQ(CheckIndex(dlg_, DID_METHOD), 0);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg_, DID_PROGRAM));
  EXPECT_EQ(memcmp(pState, &before, sizeof before), 0) << "Clear must not touch the record";
  EXPECT_TRUE(WinIsWindow(NULLHANDLE, dlg_));

  // Nothing is sent to "Yes" or "WinStartApp".
  auto log = platform::testing::TakeCallLog();
  // Argument 0 is the dialog and argument 1 the item id, logged as text.
  for (const auto& r : log) {
    if (r.name != "WinSendDlgItemMsg") continue;
    EXPECT_NE(r.args.at(1), "615");
    EXPECT_NE(r.args.at(1), "613");
  }
  EXPECT_FALSE(Called(log, "WinDismissDlg"));
}

INSTANTIATE_TEST_SUITE_P(ByButtonAndByEscape, ClearCommand, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Escape" : "Button"; });

TEST_F(LauncherDialog, EscapeLeavesTheDialogRunningAndExitEndsItWithOne) {
  // Both scripts are queued before the dialog loop starts. The second finds the form already
  // cleared, which shows that Escape did not end the loop; Alt+E then does, with the result 1.
  Script([] { PressKey(Key::Escape); });
  Script([&] {
    EXPECT_EQ(CheckIndex(dlg_, DID_METHOD), 0) << "Escape cleared the form";
    PressChar("e", /*alt=*/true);
  });
  EXPECT_EQ(WinProcessDlg(dlg_), 1u);

  auto log = platform::testing::TakeCallLog();
  int dismiss = IndexOf(log, "WinDismissDlg");
  // Asserted because the position is used as an index into the log.
  ASSERT_GE(dismiss, 0);
  EXPECT_EQ(log[dismiss].args.at(1), "1");
#ifndef QUINTREL_SILENT
  int stop = IndexOf(log, "DosWriteQueue");
  ASSERT_GE(stop, 0);
  EXPECT_LT(stop, dismiss) << "the watcher hears of the end before the dialog ends";
  EXPECT_EQ(log[stop].args.at(1), "400");
  EXPECT_EQ(log[stop].args.at(2), "0");
  EXPECT_EQ(log[stop].args.at(3), "NULL");
  EXPECT_EQ(log[stop].args.at(4), "0");
#else
  EXPECT_FALSE(Called(log, "DosWriteQueue"));
#endif
}

// An id without a handler must reach WinDefDlgProc unchanged: message 32 is WM_COMMAND and 0x1267
// is 4711.
TEST_F(LauncherDialog, OtherCommandsGoToTheDefaultDialogProcedure) {
  WinSendMsg(dlg_, WM_COMMAND, MPFROMSHORT(4711), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  auto log = platform::testing::TakeCallLog();
  int def = IndexOf(log, "WinDefDlgProc");
  ASSERT_GE(def, 0);
  EXPECT_EQ(log[def].args.at(1), "32");
  EXPECT_EQ(log[def].args.at(2), "0x1267");
}

// The text is built in szProgram of the record and stays there after the box is closed. In a
// silent build no text is built and the member stays empty.
TEST_F(LauncherDialog, TerminationNotice) {
  PLAUNCHERSTATE pState = StateOf(dlg_);
  std::vector<platform::testing::MessageBoxInfo> boxes;
#ifndef QUINTREL_SILENT
  // Queued before the message is sent, because WinSendMsg does not return until the box is closed.
  Script([&] {
    boxes = platform::testing::OpenMessageBoxes();
    PressKey(Key::Enter);
  });
#endif
  // The values probe the number formats: 40000 would turn into -25536 in a signed 16-bit type, and
  // -1 must be printed with its sign.
  MRESULT mr = WinSendMsg(dlg_, WM_APPTERMINATENOTIFY, MPFROMLONG(40000), MPFROMLONG(-1));
  EXPECT_EQ(mr, nullptr);
#ifndef QUINTREL_SILENT
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Application 40000 terminated with code -1");
  EXPECT_EQ(boxes[0].caption, "Quintrel");
  EXPECT_EQ(boxes[0].style, static_cast<ULONG>(MB_ENTER));
  EXPECT_STREQ(pState->szProgram, "Application 40000 terminated with code -1");
#else
  EXPECT_TRUE(platform::testing::OpenMessageBoxes().empty());
  EXPECT_STREQ(pState->szProgram, "");
#endif
}

TEST_F(LauncherDialog, DestroyClosesTheQueueAndReleasesTheRecord) {
  // Drained so that a DosCloseQueue found below can only come from the destruction.
  platform::testing::TakeCallLog();
  session_.DestroyQueue();
  auto log = platform::testing::TakeCallLog();
#ifndef QUINTREL_SILENT
  EXPECT_TRUE(Called(log, "DosCloseQueue"));
#else
  EXPECT_FALSE(Called(log, "DosCloseQueue"));
#endif
  // The record itself is checked by the leak checker of the sanitizer build.
}

}  // namespace
}  // namespace launcher_test
