/* The platform tests' own dialog: a title, a text, three entry fields, a
   group of three radio buttons and three push buttons. */
#ifndef TEST_DIALOG_H
#define TEST_DIALOG_H

#define DLG_TEST 100
#define DID_TEST_FIELD1 101
#define DID_TEST_FIELD2 102
#define DID_TEST_FIELD3 103
#define DID_TEST_CHOICE1 111
#define DID_TEST_CHOICE2 112
#define DID_TEST_CHOICE3 113
#define DID_TEST_EXIT 120

#ifndef RC_INVOKED

#include <os2.h>

#include "headless_session.h"

namespace test_dialog {

// The dialog's title.
constexpr char kTitle[] = "TEST DIALOG";

// Loads the tests' dialog with `proc` as its procedure.
inline HWND Load(PFNWP proc = headless::RecordingDlgProc, PVOID params = nullptr) {
  return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, proc, NULLHANDLE, DLG_TEST, params);
}

// What a test's own procedure leaves to this: Exit ends the dialog with 1,
// other commands do nothing, everything else goes to WinDefDlgProc.
inline MRESULT ExitEndsTheDialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_COMMAND) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  if (SHORT1FROMMP(mp1) == DID_TEST_EXIT) WinDismissDlg(hwnd, 1);
  return 0;
}

}  // namespace test_dialog

#endif /* RC_INVOKED */

#endif
