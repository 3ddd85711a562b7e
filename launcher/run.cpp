/* The Run command: copies the form into the record and hands it to the
   starter that the start-method group selects. */
#include <os2.h>

#include "launcher.h"
#include "start.h"
#ifndef QUINTREL_SILENT
#include "termination.h"
#define TERMINATION_QUEUE szTerminationQueue
#else
#define TERMINATION_QUEUE NULL
#endif

MRESULT LauncherRun(HWND hwnd, PLAUNCHERSTATE pState) {
  WinQueryDlgItemText(hwnd, DID_PROGRAM, CCH_TEXT, pState->szProgram);
  WinQueryDlgItemText(hwnd, DID_PARAMETERS, CCH_TEXT, pState->szParameters);
  WinQueryDlgItemText(hwnd, DID_STARTDIR, CCH_TEXT, pState->szStartupDir);
  WinQueryDlgItemText(hwnd, DID_ENVIRONMENT, CCH_ENV, pState->szEnvironment);

  pState->sType =
      (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(hwnd, DID_TYPE, BM_QUERYCHECKINDEX, MPVOID, MPVOID));
  if (pState->sType == -1) {
    WinAlarm(HWND_DESKTOP, WA_ERROR);
    return (MRESULT)0;
  }

  pState->sForeground = (SHORT)SHORT1FROMMR(
      WinSendDlgItemMsg(hwnd, DID_FOREGROUND, BM_QUERYCHECKINDEX, MPVOID, MPVOID));
  pState->sMethod =
      (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(hwnd, DID_METHOD, BM_QUERYCHECKINDEX, MPVOID, MPVOID));

  /* Only a checked "DosStartSession" selects it: with neither method
     checked, WinStartApp starts the program. */
  if (pState->sMethod == 0)
    StartWithDosStartSession(pState->szProgram, pState->szParameters, pState->szStartupDir,
                             pState->szEnvironment, pState->sType, (LONG)pState->sForeground,
                             TERMINATION_QUEUE);
  else
    StartWithWinStartApp(pState->szProgram, pState->szParameters, pState->szStartupDir,
                         pState->szEnvironment, pState->sType, (LONG)pState->sForeground, hwnd);
  return (MRESULT)0;
}
