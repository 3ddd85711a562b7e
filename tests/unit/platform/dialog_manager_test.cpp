// Loading and running a dialog: the messages of WM_INITDLG, a dismissal
// during it, the focus afterwards, and the default handling of commands.
#include <gtest/gtest.h>
#include <os2.h>

#include "headless_session.h"
#include "test_dialog.h"

namespace {

namespace ht = platform::testing;

// Loads the test dialog in a headless session and checks what the dialog manager does with it.
// Steps queued with Script run in order inside the loop of WinProcessDlg, so they must be queued
// before that call, which returns only once the dialog has ended. The two globals steer InitProc,
// because a dialog procedure has no other link to the test.
ULONG g_initResult = 0;
// 0xffffffff means "do not dismiss"; 0 cannot, since it is one of the results tested.
ULONG g_dismissDuringInit = 0xffffffff;

MRESULT EXPENTRY InitProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    if (g_dismissDuringInit != 0xffffffff) WinDismissDlg(hwnd, g_dismissDuringInit);
    // A nonzero answer to WM_INITDLG says that the procedure has set the focus itself, so the two
    // go together.
    if (g_initResult != 0) WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DID_TEST_FIELD3));
    return MRFROMLONG(g_initResult);
  }
  return headless::RecordingDlgProc(hwnd, msg, mp1, mp2);
}

class DialogManager : public ::testing::Test {
 protected:
  // The globals outlive the fixture, so a value left by one test would steer the next.
  void SetUp() override {
    g_initResult = 0;
    g_dismissDuringInit = 0xffffffff;
  }
  headless::Session session;
};

TEST_F(DialogManager, InitDialogComesOnceWithTheCreationParameters) {
  int params = 0;
  HWND dlg = test_dialog::Load(headless::RecordingDlgProc, &params);
  // WM_COMMAND and WM_DESTROY are let through as well, so a stray one makes the comparison fail.
  auto msgs = headless::TakeMessages({WM_INITDLG, WM_COMMAND, WM_DESTROY});
  std::vector<headless::Msg> want{
      {dlg, WM_INITDLG, 0, static_cast<ULONG>(reinterpret_cast<uintptr_t>(&params))}};
  EXPECT_MESSAGES(want, msgs);
  // Every item exists by the time WM_INITDLG arrives, in template order.
  for (ULONG id : {DID_TEST_FIELD1, DID_TEST_FIELD2, DID_TEST_FIELD3, DID_TEST_CHOICE1,
                   DID_TEST_CHOICE2, DID_TEST_CHOICE3, DID_OK, DID_CANCEL, DID_TEST_EXIT})
    EXPECT_NE(WinWindowFromID(dlg, id), NULLHANDLE) << id;
}

TEST_F(DialogManager, DismissalDuringInitEndsTheModalLoopAtOnce) {
  for (ULONG result : {0u, 1u}) {
    g_dismissDuringInit = result;
    HWND dlg = test_dialog::Load(InitProc);
    ASSERT_NE(dlg, NULLHANDLE);
    // No script is queued: the loop has to end from the dismissal made during loading.
    EXPECT_EQ(WinProcessDlg(dlg), result);
    // Hidden, not destroyed.
    EXPECT_TRUE(WinIsWindow(session.hab, dlg));
    EXPECT_EQ(ht::FindOnScreen(test_dialog::kTitle).first, -1);
    WinDestroyWindow(dlg);
  }
}

TEST_F(DialogManager, FocusAfterInitIsTheFirstTabStopUnlessTheProcedureSetIt) {
  HWND dlg = test_dialog::Load(InitProc);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, DID_TEST_FIELD1));
  WinDestroyWindow(dlg);
  g_initResult = TRUE;
  dlg = test_dialog::Load(InitProc);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, DID_TEST_FIELD3));
}

TEST_F(DialogManager, ACommandLeftToTheDefaultEndsTheDialogWithItsValue) {
  HWND dlg = test_dialog::Load();
  ht::Script([dlg] { WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(700), 0); });
  EXPECT_EQ(WinProcessDlg(dlg), 700u);
  // The dialog can be run again.
  ht::Script([dlg] { WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(701), 0); });
  EXPECT_EQ(WinProcessDlg(dlg), 701u);
}

TEST_F(DialogManager, DismissedDialogLeavesTheScreenAndTheFocus) {
  HWND dlg = test_dialog::Load();
  EXPECT_GE(ht::FindOnScreen(test_dialog::kTitle).first, 0);
  ht::Script([dlg] { WinDismissDlg(dlg, 5); });
  EXPECT_EQ(WinProcessDlg(dlg), 5u);
  EXPECT_EQ(ht::FindOnScreen(test_dialog::kTitle).first, -1);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(DialogManager, IdleScreenIsNotComposedAgain) {
  HWND dlg = test_dialog::Load();
  // Two empty steps let the drawing caused by loading settle before the presents are counted.
  ht::Script([] {});
  ht::Script([] {});
  int before = 0;
  ht::Script([&] { before = ht::PresentCount(); });
  ht::Script([&] { EXPECT_EQ(ht::PresentCount(), before); });
  ht::Script([dlg] { WinDismissDlg(dlg, 1); });
  WinProcessDlg(dlg);
}

}  // namespace
