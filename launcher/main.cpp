/* Program entry: runs the launcher dialog modally and keeps an entry for it
   in the window list while it runs. */
#include <os2.h>
#include <string.h>

#include "launcher.h"

#ifdef QUINTREL_SILENT
/* The anchor block of the main thread; the WinStartApp starter asks it for
   the error of a failed start. */
HAB habMain = NULLHANDLE;
#endif

int main(int argc, char *argv[]) {
#ifndef QUINTREL_SILENT
  HAB habMain;
#endif
  HMQ hmq;
  HWND hwndDlg;
  PID pid = 0;
  TID tid = 0;
  HSWITCH hswitch;
  SWCNTRL swctl;

  (void)argc;
  (void)argv;

  memset(&swctl, 0, sizeof(swctl));
  swctl.hwnd = NULLHANDLE;
  swctl.hwndIcon = NULLHANDLE;
  swctl.hprog = 0;
  swctl.idProcess = 0;
  swctl.idSession = 0;
  swctl.uchVisibility = SWL_VISIBLE;
  swctl.fbJump = SWL_JUMPABLE;
  strcpy(swctl.szSwtitle, "Quintrel");
  swctl.bProgType = PROG_DEFAULT;

  habMain = WinInitialize(0);
  hmq = WinCreateMsgQueue(habMain, 20);

  hwndDlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, LauncherDlgProc, NULLHANDLE, DLG_LAUNCHER, NULL);

  WinQueryWindowProcess(hwndDlg, &pid, &tid);
  swctl.hwnd = hwndDlg;
  swctl.idProcess = pid;
  hswitch = WinAddSwitchEntry(&swctl);

  WinProcessDlg(hwndDlg);

  WinRemoveSwitchEntry(hswitch);
  WinDestroyMsgQueue(hmq);
  WinTerminate(habMain);
  return 0;
}
