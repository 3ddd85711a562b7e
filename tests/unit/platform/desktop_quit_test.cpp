// Ctrl+C anywhere but in a text session ends the program the way the
// system ends one: WM_QUIT to the queue of the active window's thread, so
// that the dialog's modal loop ends with DID_ERROR, also from under a box,
// the window list, or the notice of a terminal too small. Ctrl+Z and
// Ctrl+backslash are no signals there and do nothing.
#include <gtest/gtest.h>
#include <os2.h>

#include "dialog/modal_loop.h"
#include "headless_session.h"
#include "pm/window.h"
#include "pm/window_list_popup.h"
#include "test_dialog.h"
#include "testing/headless_display.h"

namespace {

namespace ht = platform::testing;

void PressCtrl(const char* ch) {
  platform::display::InputEvent event;
  event.key = platform::display::Key::Char;
  event.text = ch;
  event.ctrl = true;
  platform::testing::CurrentHeadlessDisplay()->Inject(event);
}

ULONG g_boxResult = 0;

// The test dialog whose Run opens a box and whose Exit ends it with 1.
MRESULT EXPENTRY BoxOnRunProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
    g_boxResult = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "A report", "Box", 0, MB_ENTER);
    return 0;
  }
  return test_dialog::ExitEndsTheDialog(hwnd, msg, mp1, mp2);
}

class DesktopQuit : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxResult = 0;
    dlg = test_dialog::Load(BoxOnRunProc);
    ASSERT_NE(dlg, NULLHANDLE);
  }
  // The loop ended by the quit, not by the test's time running out.
  static bool EndedByTheQuit() {
    return !platform::testing::CurrentHeadlessDisplay()->IdleLimitWasReached() &&
           ht::PendingScriptActions() == 0;
  }
  headless::Session session;
  HWND dlg = NULLHANDLE;
};

TEST_F(DesktopQuit, CtrlCEndsTheDialog) {
  ht::Script([] { PressCtrl("c"); });
  EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
  EXPECT_TRUE(EndedByTheQuit());
}

TEST_F(DesktopQuit, CtrlCInABoxEndsTheBoxAndTheDialog) {
  ht::Script([] { ht::PressChar("r", true); });
  ht::Script([] {
    ASSERT_EQ(ht::OpenMessageBoxes().size(), 1u);
    PressCtrl("c");
  });
  EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
  EXPECT_EQ(g_boxResult, static_cast<ULONG>(MBID_ERROR));
  EXPECT_TRUE(EndedByTheQuit());
}

TEST_F(DesktopQuit, CtrlCInTheWindowListEndsTheDialog) {
  ht::Script([] { ht::PressKey(platform::display::Key::F12); });
  ht::Script([] {
    ASSERT_NE(platform::pm::WindowListPopup(), NULLHANDLE);
    PressCtrl("c");
  });
  EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
  EXPECT_TRUE(EndedByTheQuit());
}

TEST_F(DesktopQuit, CtrlCEndsADialogThatATooSmallTerminalHides) {
  ht::Script([] { ht::ResizeDisplay(40, 12); });
  ht::Script([] {
    ASSERT_GE(ht::FindOnScreen("Ctrl+C: quit").first, 0) << "the notice names the key";
    PressCtrl("c");
  });
  EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
  EXPECT_TRUE(EndedByTheQuit());
}

TEST_F(DesktopQuit, CtrlZAndCtrlBackslashDoNothing) {
  ht::Script([] {
    PressCtrl("z");
    PressCtrl("\\");
    ht::PressChar("x");
  });
  ht::Script([&] {
    char text[16] = {};
    WinQueryDlgItemText(dlg, DID_TEST_FIELD1, sizeof text, text);
    EXPECT_STREQ(text, "x") << "the keys typed no text";
    EXPECT_FALSE(platform::dialog::IsDismissed(dlg));
    ht::PressChar("e", true);  // Exit
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
}

}  // namespace
