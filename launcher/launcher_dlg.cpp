/* The launcher dialog procedure: set-up, Clear, Exit and release of the
   per-dialog record. Run lives in run.cpp. */
#include <os2.h>
#include <stdlib.h>
#include <string.h>

#include "launcher.h"
#ifndef QUINTREL_SILENT
#include "termination.h"
#endif

// Serves the dialog's messages from a heap record reached through the window word. WM_INITDLG
// allocates it and sets the field limits, the OK command hands it to LauncherRun, and WM_DESTROY
// frees it. If the allocation fails, the dialog is dismissed and no pointer is stored, so the
// later handlers test for null.
static MRESULT LauncherInitDlg(HWND hwnd) {
  PLAUNCHERSTATE pState;

  pState = (PLAUNCHERSTATE)malloc(sizeof(LAUNCHERSTATE));
  if (pState == NULL) {
    WinDismissDlg(hwnd, 0);
    return (MRESULT)0;
  }
  memset(pState, 0, sizeof(LAUNCHERSTATE));

#ifndef QUINTREL_SILENT
  TerminationSetUp(hwnd, pState);
#endif

  /* The record is reached through the window word; a pointer does not fit
     in the 32-bit form on every host, so the pointer form is used. */
  WinSetWindowPtr(hwnd, QWL_USER, pState);

  // Until this message an entry field holds only 32 bytes.
  WinSendDlgItemMsg(hwnd, DID_PROGRAM, EM_SETTEXTLIMIT, MPFROMSHORT(CCH_TEXTLIMIT), MPVOID);
  WinSendDlgItemMsg(hwnd, DID_PARAMETERS, EM_SETTEXTLIMIT, MPFROMSHORT(CCH_TEXTLIMIT), MPVOID);
  WinSendDlgItemMsg(hwnd, DID_STARTDIR, EM_SETTEXTLIMIT, MPFROMSHORT(CCH_TEXTLIMIT), MPVOID);
  WinSendDlgItemMsg(hwnd, DID_ENVIRONMENT, EM_SETTEXTLIMIT, MPFROMSHORT(CCH_ENVLIMIT), MPVOID);

  WinSendDlgItemMsg(hwnd, DID_FOREGROUND, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  return (MRESULT)0;
}

static MRESULT LauncherClear(HWND hwnd) {
  ULONG id;

  WinSetDlgItemText(hwnd, DID_PROGRAM, "");
  WinSetDlgItemText(hwnd, DID_PARAMETERS, "");
  WinSetDlgItemText(hwnd, DID_STARTDIR, "");
  WinSetDlgItemText(hwnd, DID_ENVIRONMENT, "");

  // The loop needs the type ids to stay consecutive, 604 to 610. With no type checked,
  // BM_QUERYCHECKINDEX gives -1, so Run sounds the alarm and starts nothing until one is chosen.
  for (id = DID_TYPE; id <= DID_TYPE_WINFULLSCREEN; id++)
    WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(0), MPVOID);

  WinSendDlgItemMsg(hwnd, DID_FOREGROUND, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  WinSendDlgItemMsg(hwnd, DID_METHOD, BM_SETCHECK, MPFROMSHORT(1), MPVOID);

  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DID_PROGRAM));
  return (MRESULT)0;
}

static MRESULT LauncherExit(HWND hwnd, PLAUNCHERSTATE pState) {
#ifndef QUINTREL_SILENT
  if (pState != NULL) TerminationStop(pState);
#else
  (void)pState;
#endif
  // Dismissing hides the dialog and ends WinProcessDlg but does not destroy the window, so the
  // record is left for WM_DESTROY to free.
  WinDismissDlg(hwnd, 1);
  return (MRESULT)0;
}

MRESULT EXPENTRY LauncherDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PLAUNCHERSTATE pState = (PLAUNCHERSTATE)WinQueryWindowPtr(hwnd, QWL_USER);

  switch (msg) {
    case WM_INITDLG:
      return LauncherInitDlg(hwnd);

    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
          /* Without a record (its allocation failed) there is nothing to
             run with. */
          if (pState == NULL) return (MRESULT)0;
          return LauncherRun(hwnd, pState);
        // Cancel empties the form and keeps the dialog open; passed on to WinDefDlgProc, it would
        // dismiss the dialog.
        case DID_CANCEL:
          return LauncherClear(hwnd);
        case DID_EXIT:
          return LauncherExit(hwnd, pState);
      }
      return WinDefDlgProc(hwnd, msg, mp1, mp2);

    case WM_APPTERMINATENOTIFY:
#ifndef QUINTREL_SILENT
      if (pState != NULL) TerminationReport(pState, mp1, mp2);
#endif
      return (MRESULT)0;

    case WM_DESTROY:
      if (pState != NULL) {
#ifndef QUINTREL_SILENT
        // Works on the record, so it has to come before free.
        TerminationClose(pState);
#endif
        free(pState);
      }
      return (MRESULT)0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
